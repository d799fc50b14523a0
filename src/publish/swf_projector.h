#pragma once
// The settings of one projector (the player with the movie attached): the
// player's start-up switches and the optional expiry check. Saved as the
// element "swf_projector" inside "mac_projector" and "win_projector".
#include <cstdint>
#include <string>

class XmlWriter;
class XmlElement;

class swf_projector {
public:
    swf_projector() = default;

    bool WriteXml(XmlWriter& writer) const;
    bool ReadXml(const XmlElement& element);

    // The movie needs actions of its own at its start: full screen, no
    // scaling or a short menu.
    bool NeedsStartActions() const { return fullscreen || !allowscale || !showmenu; }

    template <class Self, class Io> static void Fields(Self& self, Io& io);

    bool fullscreen = false;
    bool allowscale = true;
    bool showmenu = true;
    bool expire = false;
    std::int32_t expire_month = 1; // 1 to 12
    std::int32_t expire_date = 1; // 1 to 31
    std::int32_t expire_year = 2000;
    std::wstring expire_message;

    bool operator==(const swf_projector&) const = default;
};
