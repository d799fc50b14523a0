/*
 * Blocks each request whose scheme is not the player's own, before it is sent.
 */
#include "platform/web_player/request_blocker.h"

#include "platform/web_player/player_scheme_handler.h"

void RequestBlocker::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (info.requestUrl().scheme() != QLatin1String(PlayerSchemeHandler::kScheme))
        info.block(true);
}
