#pragma once
// Prefs: typed values under wide-string keys in one preferences domain, kept
// in a file of the user's configuration folder ($XDG_CONFIG_HOME/quillet/
// <domain>.xml, mode 0600). Values are read when a domain is first opened and
// shared by every open store of that domain in the process; changes reach the
// file, written whole to a temporary file and renamed over the old one, when
// a store that changed something closes.
#include <cstdint>
#include <string>

// The domain of the running application, used when Open is given no name.
constexpr const wchar_t* kApplicationPrefsDomain = L"quillet";

// Codes kept in the last error.
constexpr int32_t kPrefsErrorSync = 603;
constexpr int32_t kPrefsErrorStringKey = 604;
constexpr int32_t kPrefsErrorStringValue = 605;
constexpr int32_t kPrefsErrorIntKey = 608;
constexpr int32_t kPrefsErrorIntValue = 609;
constexpr int32_t kPrefsErrorBoolKey = 610;
constexpr int32_t kPrefsErrorDataKey = 611;

class Prefs {
public:
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // scope 1: this user on any host (<domain>.xml); scope 0: this host
    // (<domain>.<host>.xml). The domain name must be one plain file-name
    // component. False for any other scope, a bad name, or no configuration
    // folder; the store then stays closed.
    bool Open(const wchar_t* applicationId, int32_t scope);
    // Writes the domain when this store changed something; false (and nothing
    // done) when it is closed or unchanged; false with error 603 when writing
    // failed.
    bool Close();

    // The stored bytes' length when they fit the capacity (copied into the
    // buffer), else 0 with the buffer untouched.
    uint32_t GetData(const std::wstring& key, void* buffer, uint32_t capacity) const;
    bool SetData(const std::wstring& key, const void* bytes, uint32_t length);
    bool GetBool(const std::wstring& key, bool* value) const;
    bool SetBool(const std::wstring& key, bool value);
    bool GetInt(const std::wstring& key, int32_t* value) const;
    bool SetInt(const std::wstring& key, int32_t value);
    // At most capacity characters and a terminating 0 (the buffer holds
    // capacity + 1); false for no buffer, capacity 0 or no such string.
    bool GetString(const std::wstring& key, wchar_t* buffer, uint32_t capacity) const;
    bool GetString(const std::wstring& key, std::wstring* value) const;
    bool SetString(const std::wstring& key, const std::wstring& value);

    int32_t GetLastError() const { return lastError_; }
    bool IsOpen() const { return !domain_.empty(); }

private:
    bool Store(const std::wstring& key, int32_t keyError, int kind, std::string text);

    int32_t lastError_ = 0;
    std::string domain_; // file name of the domain; empty when closed
    bool dirty_ = false;
};

// Forgets every loaded domain (test fixtures point $XDG_CONFIG_HOME elsewhere).
void ResetPrefsForTests();
