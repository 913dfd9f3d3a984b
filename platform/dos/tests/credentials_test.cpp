/*
 * Checks the in-memory credential store and the swapping of the global one. Secrets are kept under
 * service and account together, a second `put` replaces the first, and `erase` reports whether
 * there was anything to remove.
 */
#include <gtest/gtest.h>

#include "platform/dos/credentials.h"

namespace plat::dos {
namespace {

TEST(MemoryCredentialStore, KeepsSecretsPerServiceAndAccount) {
  auto store = makeMemoryCredentialStore();
  EXPECT_FALSE(store->persistent());
  EXPECT_FALSE(store->get("Phonebase", "me"));
  EXPECT_TRUE(store->put("Phonebase", "me", "s3cret"));
  EXPECT_TRUE(store->put("Phonebase", "you", "other"));
  EXPECT_EQ(store->get("Phonebase", "me"), "s3cret");
  EXPECT_TRUE(store->put("Phonebase", "me", "changed"));
  EXPECT_EQ(store->get("Phonebase", "me"), "changed");
  EXPECT_TRUE(store->erase("Phonebase", "me"));
  EXPECT_FALSE(store->erase("Phonebase", "me"));
  EXPECT_FALSE(store->get("Phonebase", "me"));
  EXPECT_EQ(store->get("Phonebase", "you"), "other");
}

TEST(CredentialStore, ReplaceableForTests) {
  auto fake = makeMemoryCredentialStore();
  setCredentialStore(fake.get());
  EXPECT_TRUE(credentialStore().put("svc", "acct", "pw"));
  EXPECT_EQ(fake->get("svc", "acct"), "pw");
  // Must come before `fake` is destroyed at the end of the test, since the global store was given
  // just its raw pointer.
  setCredentialStore(nullptr);
  EXPECT_NE(&credentialStore(), fake.get());
}

}  // namespace
}  // namespace plat::dos
