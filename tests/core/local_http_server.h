/*
 * Runs one background thread that accepts clients one at a time, reads the head of a request,
 * stores its first line and sends back the reply set beforehand. The port is open once the
 * constructor returns, so a test can ask for an address at once. The test thread and the server
 * thread share the reply and the request list under one mutex, and the stop flag and connection
 * count as atomics. Waits for clients, for input and for the reply's delay are cut into short
 * slices that look at the stop flag, so the destructor needn't sit them out.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the network tests: it records each
// request and answers with a canned reply, or keeps the client waiting.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0; // wait this long before answering
    };

    LocalHttpServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below, so servers
        // running side by side don't collide.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalHttpServer()
    {
        // The thread has to end before the listener closes; otherwise it could poll a descriptor
        // number that is already closed or reused.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    void SetReply(const Reply& reply)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = reply;
    }
    std::string Url(const std::string& path = "/update/version") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::wstring WideUrl(const std::string& path = "/update/version") const
    {
        std::string u = Url(path);
        return std::wstring(u.begin(), u.end());
    }
    // The request lines received so far ("GET /path?query HTTP/1.1").
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int Connections() const { return connections_; }

private:
    void Run()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Counted before anything is read, so a client that sends nothing shows up here but
            // not in the request list.
            ++connections_;
            Serve(client);
            ::close(client);
        }
    }

    void Serve(int client)
    {
        // The whole head of the request, however long its sender takes: a
        // sender that closes without one ends the wait, and so does the
        // server's end.
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                return; // a probe connects and leaves without a request
            request.append(buffer, size_t(n));
        }
        if (request.empty())
            return;
        Reply reply;
        {
            // The reply is copied and the lock dropped before the delay, so SetReply and Requests
            // don't block meanwhile; a reply changed during the delay applies to the next request.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request.substr(0, request.find("\r\n")));
            reply = reply_;
        }
        auto wakeUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        while (std::chrono::steady_clock::now() < wakeUp && !stop_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: "
            + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        size_t sent = 0;
        while (sent < response.size()) {
            // send may take just part of the data, hence the offset. MSG_NOSIGNAL turns a vanished
            // client into an error return instead of a SIGPIPE, which would end the test process.
            ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    Reply reply_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
