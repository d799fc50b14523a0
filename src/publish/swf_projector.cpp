/*
 * Saves and loads the projector settings as attributes of one element, with a single field list
 * driving both directions.
 */
#include "publish/swf_projector.h"

#include "core/xml_writer.h"
#include "publish/xml_fields.h"

// Self is const for writing and plain for reading. A new field needs only a line here and a
// default in the class.
template <class Self, class Io> void swf_projector::Fields(Self& s, Io& io)
{
    io.Bool("fullscreen", s.fullscreen);
    io.Bool("allowscale", s.allowscale);
    io.Bool("showmenu", s.showmenu);
    io.Bool("expire", s.expire);
    io.Int("expire_month", s.expire_month);
    io.Int("expire_date", s.expire_date);
    io.Int("expire_year", s.expire_year);
    io.Text("expire_message", s.expire_message);
}

bool swf_projector::WriteXml(XmlWriter& writer) const
{
    writer << L"<swf_projector";
    XmlFieldWriter io(writer);
    Fields(*this, io);
    writer << L" />\n";
    return true;
}

bool swf_projector::ReadXml(const XmlElement& element)
{
    XmlFieldReader io(element);
    Fields(*this, io);
    return true;
}
