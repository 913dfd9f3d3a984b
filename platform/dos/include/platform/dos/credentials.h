#pragma once
// The credential store for secrets (the directory service password).
// The host's Secret Service (libsecret) when one is reachable; otherwise the
// secret is kept in memory for this run and one warning is printed to stderr.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual std::optional<std::string> get(std::string_view service, std::string_view account) = 0;
  virtual bool put(std::string_view service, std::string_view account, std::string_view secret) = 0;
  virtual bool erase(std::string_view service, std::string_view account) = 0;
  virtual bool persistent() const = 0;  // false for the in-memory store
};

CredentialStore& credentialStore();
// Installs a replacement (not owned); nullptr restores the default store.
void setCredentialStore(CredentialStore* replacement);

// The host store is made on the first call of credentialStore() by the provider
// that platform_dos_secret registers when a program links it (secret_service.h);
// with no provider, or when it finds no Secret Service, the in-memory store is
// used and one warning goes to stderr.
using CredentialStoreProvider = std::unique_ptr<CredentialStore> (*)();
void setHostCredentialStoreProvider(CredentialStoreProvider provider);

// In-memory store: the test store and the fallback.
class MemoryCredentialStore;
std::unique_ptr<CredentialStore> makeMemoryCredentialStore();

}  // namespace plat::dos
