// The browser profile every page of our player runs in: off the record,
// reaching only our own scheme, with the bridge that lets Ruffle fetch its
// files from that scheme. The preview and the frame renderer each make one.
#pragma once

#include <filesystem>

class QWebEngineProfile;
class PlayerSchemeHandler;

struct PlayerProfile {
    QWebEngineProfile* profile = nullptr; // owned by the caller
    PlayerSchemeHandler* handler = nullptr; // owned by the profile
};

// A new profile serving the player's files from the folder; the caller
// deletes it after every page that uses it.
PlayerProfile MakePlayerProfile(const std::filesystem::path& ruffle_folder);
