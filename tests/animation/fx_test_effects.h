#pragma once
// Small effects that exist only in the tests: named entry and exit effects
// for the catalogue's order and look-ups, one with a parameter of its own
// for the XML and preset round trips.
#include <string>

#include "animation/none_out_effect.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

template <const wchar_t* kName> class NamedEffect : public text_fx {
public:
    NamedEffect()
    {
        SetName(kName, true);
        InitDefaults();
    }
    text_fx* Clone() const override
    {
        auto* copy = new NamedEffect;
        copy->CopyFrom(this);
        return copy;
    }
    static text_fx* Make() { return new NamedEffect; }
};

// An entry effect with one duration of its own, saved as "speed".
class SpeedEffect : public text_fx {
public:
    SpeedEffect()
    {
        uses_letter_clip = 1;
        SetName(L"Fade In", true);
        InitDefaults();
    }
    text_fx* Clone() const override
    {
        auto* copy = new SpeedEffect;
        copy->CopyFrom(this);
        return copy;
    }
    void CopyParams(const text_fx* source) override { speed = static_cast<const SpeedEffect*>(source)->speed; }
    void SetDefaults() override
    {
        apply = kWord;
        apply_delay = 300;
        speed = 1500;
        SetOutFx(new NoneOutEffect);
    }
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override
    {
        ReadApplyAttributes(element, attributes);
        ReadDisplayAttribute(element, attributes);
        XmlElement value;
        if (attributes.GetAttribute("speed", value))
            speed = DurationFromXml(value);
        return true;
    }
    bool WriteXmlAttributes(XmlWriter& writer) override
    {
        WriteApplyAttributes(writer);
        WriteDisplayAttribute(writer);
        WriteFxAttribute(writer, L"speed") << int(speed);
        return true;
    }
    static text_fx* Make() { return new SpeedEffect; }

    std::uint32_t speed = 0;
};

inline constexpr wchar_t kName360[] = L"360";
inline constexpr wchar_t kNameBounce[] = L"Bounce";
inline constexpr wchar_t kNameBounceSplit[] = L"Bounce Split";
inline constexpr wchar_t kNameZoomIn[] = L"Zoom In";
inline constexpr wchar_t kNameFadeOut[] = L"Fade Out";
inline constexpr wchar_t kNameBlowOut[] = L"Blow Out";
inline constexpr wchar_t kNameSmall[] = L"small";
