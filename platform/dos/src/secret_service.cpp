// The credential store over the host's Secret Service (libsecret).
#include "platform/dos/secret_service.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace plat::dos {

namespace {

// Describes how entries are filed: two string attributes, with a null name ending the list. The
// attribute names must match those passed to the lookup, store and clear calls. SECRET_SCHEMA_NONE
// makes the schema name part of the match too, so changing it would leave entries already stored
// out of reach.
const SecretSchema* credentialSchema() {
  static const SecretSchema schema = {"org.dialdesk.Credential",
                                      SECRET_SCHEMA_NONE,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// A cheap test made before any connection: an explicit bus address is enough, otherwise a socket
// must exist at "bus" under XDG_RUNTIME_DIR.
bool sessionBusConfigured() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Expects a reply of type "(as)", whose child 0 is the array of names. The "&s" format borrows
// each string from the variant, so name is not freed and is compared before names is released.
bool listHasName(GVariant* reply, const char* wanted) {
  GVariant* names = g_variant_get_child_value(reply, 0);
  bool found = false;
  gsize count = g_variant_n_children(names);
  for (gsize i = 0; i < count && !found; ++i) {
    const char* name = nullptr;
    g_variant_get_child(names, i, "&s", &name);
    found = name != nullptr && g_strcmp0(name, wanted) == 0;
  }
  g_variant_unref(names);
  return found;
}

// True when the session bus has, or can start, the Secret Service.
bool secretServiceAnswers(int timeoutMs) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  bool available = false;
  // Asks whether the service is already running; a failed call counts as no.
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
  if (owned != nullptr) {
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    available = has != FALSE;
    g_variant_unref(owned);
  }
  // Also resets error to null, which GLib requires before it is passed to the next call.
  g_clear_error(&error);
  // A service that is not running may still be started by the bus on demand, so the activatable
  // names are searched before giving up.
  if (!available) {
    GVariant* activatable = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs,
        nullptr, &error);
    if (activatable != nullptr) {
      available = listHasName(activatable, "org.freedesktop.secrets");
      g_variant_unref(activatable);
    }
    g_clear_error(&error);
  }
  g_object_unref(bus);
  return available;
}

// Each call copies its string_views into strings first, because libsecret needs null-terminated
// text, and ends the attribute list with nullptr. The calls are synchronous and take no
// cancellable, so they block until the service replies.
class SecretServiceStore final : public CredentialStore {
 public:
  std::optional<std::string> get(std::string_view service, std::string_view account) override {
    std::string s(service), a(account);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(credentialSchema(), nullptr, &error, "service",
                                                s.c_str(), "account", a.c_str(), nullptr);
    g_clear_error(&error);
    // Null stands for both a missing entry and a failed lookup; callers cannot tell them apart.
    if (secret == nullptr) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);
    return value;
  }

  bool put(std::string_view service, std::string_view account, std::string_view secret) override {
    // The secret is handed over as a C string, so an embedded NUL would cut it short: "ab\0cd"
    // would be stored as "ab".
    if (secret.find('\0') != std::string_view::npos) return false;
    std::string s(service), a(account), value(secret);
    // Only a display name, such as "mail (main)" for service "mail" and account "main"; lookups go
    // by the attributes.
    std::string label = s + " (" + a + ")";
    GError* error = nullptr;
    gboolean ok = secret_password_store_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT,
                                             label.c_str(), value.c_str(), nullptr, &error,
                                             "service", s.c_str(), "account", a.c_str(), nullptr);
    g_clear_error(&error);
    return ok != FALSE;
  }

  bool erase(std::string_view service, std::string_view account) override {
    std::string s(service), a(account);
    GError* error = nullptr;
    // False also when no entry matched, not just on an error.
    gboolean ok = secret_password_clear_sync(credentialSchema(), nullptr, &error, "service",
                                             s.c_str(), "account", a.c_str(), nullptr);
    g_clear_error(&error);
    return ok != FALSE;
  }

  bool persistent() const override { return true; }
};

}  // namespace

std::unique_ptr<CredentialStore> openSecretServiceStore(std::chrono::milliseconds timeout) {
  if (!sessionBusConfigured()) return nullptr;
  // The probe runs on its own thread so that a bus that never answers cannot
  // hold up the program: past the timeout it is left to finish on its own.
  auto result = std::make_shared<std::promise<bool>>();
  // The promise is shared with the probe thread, so it still exists if the answer comes after this
  // function has returned.
  std::future<bool> answer = result->get_future();
  int timeoutMs = static_cast<int>(timeout.count());
  // The limit applies to each D-Bus call separately, so a probe making both calls can outlast it;
  // the wait below is what bounds the caller. Detaching matters as well, since destroying a
  // joinable thread ends the program.
  std::thread([result, timeoutMs] { result->set_value(secretServiceAnswers(timeoutMs)); }).detach();
  // get() would block on an unfinished probe, so it is reached only once the future is ready.
  if (answer.wait_for(timeout) != std::future_status::ready || !answer.get()) return nullptr;
  return std::make_unique<SecretServiceStore>();
}

}  // namespace plat::dos

// Referenced from the link line (see CMakeLists.txt) so that this object, and
// with it the registration below, is part of every program that links the library.
extern "C" {
// C linkage keeps the name unmangled, so the link line can spell it exactly.
int dialdesk_secret_service_link_anchor = 0;
}

namespace {
// The constant exists to give the registration an initializer to run in, during static
// initialization. The provider passes no argument and so uses the default timeout.
const bool secretServiceRegistered = [] {
  plat::dos::setHostCredentialStoreProvider([] { return plat::dos::openSecretServiceStore(); });
  return true;
}();
}  // namespace
