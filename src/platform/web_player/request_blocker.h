// Lets the preview page reach only our own scheme: a movie sees no network
// and no files, whatever it asks for.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

class RequestBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
