// The desktop keyring through libsecret. Items carry the service and the
// account as attributes; a search never loads the secrets it finds.
#include "platform/PlatformKeyring.h"
#include <libsecret/secret.h>

namespace platform {
namespace {

const SecretSchema* Schema()
{
    // Static, so the returned pointer stays valid between calls. With SECRET_SCHEMA_NONE the
    // schema name takes part in matching, so renaming it would leave items already stored unfound.
    // The attribute names must equal those passed in the calls below.
    static const SecretSchema schema = {
        "org.pictova.Pictova.Account",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Takes ownership of error and frees it. An error wins over found; kNotFound therefore means that
// the call itself worked.
PlatformKeyring::EResult Outcome(GError* error, bool found)
{
    if (error) {
        g_error_free(error);
        return PlatformKeyring::EResult::kFailed;
    }
    return found ? PlatformKeyring::EResult::kDone : PlatformKeyring::EResult::kNotFound;
}

// Each method makes one blocking libsecret call and turns its result into an EResult through
// Outcome. The attributes go in as name and value pairs, and the closing nullptr is what ends that
// variable argument list.
class SecretServiceKeyring : public PlatformKeyring {
public:
    EResult Store(const std::string& service, const std::string& account, const std::string& password) override
    {
        GError* error = nullptr;
        // The label is only for display, such as "mail (ann)"; searches go by the attributes.
        const std::string label = service + " (" + account + ")";
        const gboolean stored =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                       &error, "service", service.c_str(), "account", account.c_str(), nullptr);
        return Outcome(error, stored);
    }

    EResult Has(const std::string& service, const std::string& account) override
    {
        GError* error = nullptr;
        // Without the unlock flag the search does not ask to unlock a locked item, and without the
        // all flag one match is enough.
        GList* items = secret_password_search_sync(Schema(), SECRET_SEARCH_NONE, nullptr, &error, "service",
                                                   service.c_str(), "account", account.c_str(), nullptr);
        const bool found = items != nullptr;
        // Frees the list along with its item references; an empty list is fine here.
        g_list_free_full(items, g_object_unref);
        return Outcome(error, found);
    }

    EResult Lookup(const std::string& service, const std::string& account, std::string& password) override
    {
        GError* error = nullptr;
        // The secret arrives in non-pageable memory and has to go back through
        // secret_password_free. When nothing is found, password keeps its old value.
        gchar* found = secret_password_lookup_nonpageable_sync(Schema(), nullptr, &error, "service", service.c_str(),
                                                               "account", account.c_str(), nullptr);
        if (found) {
            password = found;
            secret_password_free(found);
        }
        return Outcome(error, found != nullptr);
    }

    EResult Clear(const std::string& service, const std::string& account) override
    {
        GError* error = nullptr;
        // False without an error means that no item matched, which becomes kNotFound.
        const gboolean cleared = secret_password_clear_sync(Schema(), nullptr, &error, "service", service.c_str(),
                                                            "account", account.c_str(), nullptr);
        return Outcome(error, cleared);
    }
};

} // namespace

std::unique_ptr<PlatformKeyring> MakeSecretServiceKeyring()
{
    return std::make_unique<SecretServiceKeyring>();
}

} // namespace platform
