// The "publish_data" element of a project file.
#include <cstring>

#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "publish/publish_data.h"

namespace {

// Saves and loads the publish settings as one XML element, driven by two tables. kPublishOutputs
// gives the element and attribute names of each output, and kRecordSlots says which elements also
// carry a settings record and which member writes and reads it. WriteXml and ReadXml both go
// through these tables, so a name changed there changes the two directions together and older
// project files no longer match it.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// The settings record each output element carries, as its only child.
struct RecordSlot {
    const wchar_t* element;
    const wchar_t* child;
    bool (*write)(const publish_data& data, XmlWriter& writer);
    bool (*read)(publish_data& data, const XmlElement& child);
};

// Both projectors use the child name swf_projector; only the enclosing element tells which member
// a record belongs to.
const RecordSlot kRecordSlots[] = {
    {L"html", L"html_swf", [](const publish_data& d, XmlWriter& w) { return d.html.WriteXml(w); },
        [](publish_data& d, const XmlElement& e) { return d.html.ReadXml(e); }},
    {L"mac_projector", L"swf_projector",
        [](const publish_data& d, XmlWriter& w) { return d.mac_projector.WriteXml(w); },
        [](publish_data& d, const XmlElement& e) { return d.mac_projector.ReadXml(e); }},
    {L"win_projector", L"swf_projector",
        [](const publish_data& d, XmlWriter& w) { return d.win_projector.WriteXml(w); },
        [](publish_data& d, const XmlElement& e) { return d.win_projector.ReadXml(e); }},
    {L"quicktime_mov", L"quicktime_swf", [](const publish_data& d, XmlWriter& w) { return d.quicktime.WriteXml(w); },
        [](publish_data& d, const XmlElement& e) { return d.quicktime.ReadXml(e); }},
    {L"screensaver", L"screen_saver", [](const publish_data& d, XmlWriter& w) { return d.saver.WriteXml(w); },
        [](publish_data& d, const XmlElement& e) { return d.saver.ReadXml(e); }},
};

// Compares the text, not the pointers. Null means that the element carries attributes only, or is
// unknown.
const RecordSlot* FindSlot(const std::wstring& element)
{
    for (const RecordSlot& slot : kRecordSlots)
        if (element == slot.element)
            return &slot;
    return nullptr;
}

// An element without a name gives an empty string, which matches no table entry.
std::wstring NameOf(const XmlElement& element)
{
    WString name;
    return element.GetName(name) ? std::wstring(name.Get()) : std::wstring();
}

} // namespace

bool publish_data::WriteXml(XmlWriter& writer) const
{
    writer << L"<publish_data output=\"";
    writer.WritePath(output_folder_);
    writer << L"\" use_default_base_filename=\"" << use_default_names_ << L"\" default_base_filename=\"";
    writer.WriteEscaped(base_name_) << L"\" >\n";

    // Outputs that share an element (the screen saver and its installer)
    // follow each other in the table and share one start tag.
    for (std::int32_t i = 0; i < kPublishOutputCount;) {
        const std::wstring element = kPublishOutputs[i].element;
        writer << L"<" << element;
        // The inner loop is what advances i. Its first pass always matches, because the element
        // name came from that same entry, so the outer loop cannot stall. Entries sharing an
        // element must stay adjacent in the table, or the element would be written twice.
        for (; i < kPublishOutputCount && element == kPublishOutputs[i].element; ++i) {
            const PublishOutputInfo& info = kPublishOutputs[i];
            // Wide turns each char into one wchar_t, so the attribute names in the table must be
            // plain ASCII.
            writer << L" " << Wide(info.publishAttribute) << L"=\"" << publish_[info.output] << L"\" "
                   << Wide(info.nameAttribute) << L"=\"";
            writer.WriteEscaped(names_[info.output]) << L"\"";
        }
        if (const RecordSlot* slot = FindSlot(element)) {
            writer << L" >\n";
            slot->write(*this, writer);
            writer << L"</" << element << L">\n";
        } else {
            writer << L" />\n";
        }
    }
    writer << L"</publish_data>\n";
    return true;
}

// Whatever the element lacks keeps its present value, and the result is true even then.
bool publish_data::ReadXml(const XmlElement& element)
{
    XmlAttributes attributes;
    if (element.GetAttributes(attributes)) {
        if (XmlElement v; attributes.GetAttribute("output", v)) {
            // Read into a local first, so a path that cannot be read leaves the old folder. The
            // member is assigned directly because SetOutputFolder would also reset the output
            // names.
            Path folder;
            if (v.GetPath(folder))
                output_folder_ = folder;
        }
        // A plain cut from the end: of 130 characters the first 127 stay. Output names go through
        // CutName instead, which keeps a short extension.
        if (XmlElement v; attributes.GetAttribute("default_base_filename", v))
            base_name_ = v.GetString().substr(0, kNameLimit);
        if (XmlElement v; attributes.GetAttribute("use_default_base_filename", v))
            use_default_names_ = v.GetBool();
    }

    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        if (!children.At(i, child))
            continue;
        const std::wstring name = NameOf(child);
        XmlAttributes childAttributes;
        const bool hasAttributes = child.GetAttributes(childAttributes);
        // No stop at the first match: the screen saver and the installer read their attributes
        // from the same element.
        for (const PublishOutputInfo& info : kPublishOutputs) {
            if (name != info.element || !hasAttributes)
                continue;
            if (XmlElement v; childAttributes.GetAttribute(info.publishAttribute, v))
                publish_[info.output] = v.GetBool();
            if (XmlElement v; childAttributes.GetAttribute(info.nameAttribute, v))
                names_[info.output] = CutName(v.GetString());
        }
        // Reached without attributes too, so the record of a bare element is still read.
        const RecordSlot* slot = FindSlot(name);
        XmlChildren records;
        if (!slot || !child.GetChildren(records))
            continue;
        for (std::int32_t j = 0; j < records.Count(); ++j) {
            XmlElement record;
            // Children with other names are skipped; if a record is repeated, each one is read in
            // turn over the last.
            if (records.At(j, record) && NameOf(record) == slot->child)
                slot->read(*this, record);
        }
    }
    return true;
}
