#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos/secret_service.h"

namespace plat::dos {
namespace {

TEST(SecretService, NoSessionBusMeansNoStore) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  EXPECT_EQ(openSecretServiceStore(std::chrono::milliseconds(200)), nullptr);
}

TEST(SecretService, UnreachableBusMeansNoStore) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dialdesk-bus", 1);
  EXPECT_EQ(openSecretServiceStore(std::chrono::milliseconds(200)), nullptr);
}

TEST(SecretService, WithoutAServiceTheDefaultStoreIsInMemory) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  setCredentialStore(nullptr);
  EXPECT_FALSE(credentialStore().persistent());
}

}  // namespace
}  // namespace plat::dos
