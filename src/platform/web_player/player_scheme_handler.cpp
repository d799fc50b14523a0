/*
 * Answers the page's requests from two byte arrays in memory and one folder on disk.
 * requestStarted first refuses a wrong method or host, then matches the path, and ends each
 * request with either one reply or one failure. A name under the ruffle folder must pass both the
 * name check and the type table before a file is opened.
 */
#include "platform/web_player/player_scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <algorithm>
#include <string_view>

namespace {

struct FileType {
    std::string_view extension;
    const char* mime;
};
// The browser compiles the player's code only when it comes with its type.
constexpr FileType kTypes[] = {
    {".js", "text/javascript"},
    {".wasm", "application/wasm"},
    {".map", "application/json"},
};

// The player's files have plain names: letters, digits, dot, dash and
// underscore, never a folder.
bool IsPlainName(std::string_view name)
{
    // Refusing a leading dot also rules out "..", and no slash passes the test below.
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; });
}

// Goes by the ending alone, so "ruffle.js.map" counts as a map; null means the file is not served.
const char* TypeOf(std::string_view name)
{
    for (const FileType& t : kTypes)
        if (name.ends_with(t.extension))
            return t.mime;
    return nullptr;
}

void Reply(QWebEngineUrlRequestJob* job, const char* mime, QByteArray body)
{
    // The job is the buffer's parent, so the bytes last as long as the job reads them and are
    // freed with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(std::move(body));
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
}

// Player files are a few megabytes; anything far larger is not one of them.
constexpr qint64 kMaxPlayerFileBytes = qint64{64} << 20;

} // namespace

PlayerSchemeHandler::PlayerSchemeHandler(std::filesystem::path ruffle_folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , ruffle_folder_(std::move(ruffle_folder))
{
}

void PlayerSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != "player") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path();
    if (path == "/index.html") {
        Reply(job, "text/html", page_);
        return;
    }
    if (path == "/movie.swf") {
        Reply(job, "application/x-shockwave-flash", movie_);
        return;
    }
    static const QString kRuffle = QStringLiteral("/ruffle/");
    if (path.startsWith(kRuffle)) {
        const std::string name = path.mid(kRuffle.size()).toStdString();
        const char* mime = TypeOf(name);
        if (IsPlainName(name) && mime) {
            QFile file(QString::fromStdString((ruffle_folder_ / name).string()));
            // The size is checked before reading, so an oversized file never enters memory and
            // ends as not found.
            if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPlayerFileBytes) {
                Reply(job, mime, file.readAll());
                return;
            }
        }
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}
