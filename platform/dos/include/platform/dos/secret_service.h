#pragma once
// The Secret Service backend of the credential store (library platform_dos_secret,
// which needs libsecret). Linking that library is enough: it registers
// openSecretServiceStore as the host store provider at start-up.
#include <chrono>
#include <memory>

#include "platform/dos/credentials.h"

namespace plat::dos {

// A store over the session's Secret Service, or nullptr when none answers within
// the timeout (no D-Bus session, or no service owning org.freedesktop.secrets).
// Never waits longer than the timeout for the probe.
std::unique_ptr<CredentialStore> openSecretServiceStore(
    std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));

}  // namespace plat::dos
