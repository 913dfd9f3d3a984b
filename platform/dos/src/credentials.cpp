// The credential store: the in-memory store, and the choice of the default.
#include "platform/dos/credentials.h"

#include <cstdio>
#include <map>
#include <utility>

namespace plat::dos {

// Holds secrets in a map under the pair of service and account, compared byte by byte, so "Mail"
// and "mail" are two services. Everything goes when the object is destroyed.
class MemoryCredentialStore final : public CredentialStore {
 public:
  std::optional<std::string> get(std::string_view service, std::string_view account) override {
    auto it = secrets_.find(Key{std::string(service), std::string(account)});
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
  }
  bool put(std::string_view service, std::string_view account, std::string_view secret) override {
    // Indexing inserts or overwrites: a second put for the same pair replaces the secret.
    secrets_[Key{std::string(service), std::string(account)}] = std::string(secret);
    return true;
  }
  bool erase(std::string_view service, std::string_view account) override {
    return secrets_.erase(Key{std::string(service), std::string(account)}) > 0;
  }
  bool persistent() const override { return false; }

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::string> secrets_;
};

namespace {

CredentialStore* replacementStore = nullptr;
CredentialStoreProvider hostStoreProvider = nullptr;

CredentialStore& defaultStore() {
  // Built on the first call and then kept for the whole run. A provider registered after that call
  // is not asked.
  static std::unique_ptr<CredentialStore> store = [] {
    std::unique_ptr<CredentialStore> host = hostStoreProvider ? hostStoreProvider() : nullptr;
    // A null result from the provider falls through to the warning and the memory store, and the
    // warning appears once at most.
    if (host) return host;
    std::fputs(
        "warning: no Secret Service is reachable; passwords are kept in memory for this run only\n",
        stderr);
    return makeMemoryCredentialStore();
  }();
  return *store;
}

}  // namespace

CredentialStore& credentialStore() {
  // Looked up at each call, so setting the replacement back to null returns to the default store.
  // While a replacement is set, the default is not even created.
  return replacementStore != nullptr ? *replacementStore : defaultStore();
}

// The pointer is not owned: the replacement must outlive its use here.
void setCredentialStore(CredentialStore* replacement) { replacementStore = replacement; }

void setHostCredentialStoreProvider(CredentialStoreProvider provider) {
  hostStoreProvider = provider;
}

std::unique_ptr<CredentialStore> makeMemoryCredentialStore() {
  return std::make_unique<MemoryCredentialStore>();
}

}  // namespace plat::dos
