/*
 * Runs HTTP requests on one worker thread and hands their replies back by ticket. httpSend numbers
 * a request, queues it and wakes the worker, starting it on first use. The worker takes jobs in
 * queue order, performs each with its own httplib client, and files the reply in a map that
 * httpTake empties one ticket at a time. One mutex guards the queue, the reply map, the client in
 * flight and the stopping flag. Without FANGORAMA_HTTP_CLIENT every ticket is answered at once
 * with an error.
 */
#include "platform/net/http.h"

#include <cstdio>
#include <map>

#ifdef FANGORAMA_HTTP_CLIENT
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#endif

namespace {

// Pre-incremented by httpSend, so the first ticket is 1 and none is 0.
int lastTicket = 0;

}  // namespace

const char* httpSystemName() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(_WIN32)
    return "windows";
#else
    return "linux";
#endif
}

// Letters, digits and - _ . ~ pass through, and every other byte becomes %XX in upper-case hex:
// '/' (0x2F) gives hex[2] and hex[15], "%2F".
std::string urlEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so bytes above 127 shift to 8..15 instead of going negative.
    for (unsigned char ch : text) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

#ifdef FANGORAMA_HTTP_CLIENT

namespace {

struct Job {
    int ticket = 0;
    HttpRequest request;
};

std::mutex lock;
std::condition_variable wake;
std::deque<Job> queue;
std::map<int, HttpReply> replies;
httplib::Client* inFlight = nullptr;  // stopped by httpShutdown
bool stopping = false;
std::thread worker;

// "http://host:port/path?q" -> "http://host:port" and "/path?q".
bool splitUrl(const std::string& url, std::string& origin, std::string& target) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos || (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0))
        return false;
    size_t slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    target = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme + 3;
}

HttpReply perform(const HttpRequest& request) {
    HttpReply reply;
    std::string origin, target;
    if (!splitUrl(request.url, origin, target)) {
        reply.error = "not an http:// or https:// address: " + request.url;
        return reply;
    }
    auto client = std::make_unique<httplib::Client>(origin);
    if (!client->is_valid()) {
        reply.error = "cannot use the address " + origin;
        return reply;
    }
    client->set_connection_timeout(request.timeoutSeconds, 0);
    client->set_read_timeout(request.timeoutSeconds, 0);
    client->set_write_timeout(request.timeoutSeconds, 0);
    {
        // Checked and set under one lock, so httpShutdown either finds this client and calls stop
        // on it, or this call sees stopping and never sends.
        std::lock_guard<std::mutex> hold(lock);
        if (stopping) {
            reply.error = "the game is quitting";
            return reply;
        }
        inFlight = client.get();
    }
    httplib::Result result =
        request.body.empty() ? client->Get(target) : client->Post(target, request.body, request.contentType.c_str());
    {
        std::lock_guard<std::mutex> hold(lock);
        // Cleared before the unique_ptr frees the client at return, so httpShutdown never reaches
        // a freed client.
        inFlight = nullptr;
    }
    if (!result) {
        reply.error = httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    return reply;
}

void work() {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock);
            // The predicate covers spurious wake-ups; stopping wins over a non-empty queue.
            wake.wait(hold, [] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        HttpReply reply = perform(job.request);
        std::lock_guard<std::mutex> hold(lock);
        // A reply filed during shutdown is dropped when httpShutdown clears the map after the
        // join.
        replies[job.ticket] = std::move(reply);
    }
}

}  // namespace

bool httpAvailable() { return true; }

int httpSend(const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    int ticket = ++lastTicket;
    if (stopping) {
        replies[ticket].error = "the game is quitting";
        return ticket;
    }
    // A joined worker is no longer joinable, so the first send after httpShutdown starts a new
    // thread.
    if (!worker.joinable()) worker = std::thread(work);
    queue.push_back({ticket, request});
    wake.notify_one();
    return ticket;
}

bool httpTake(int ticket, HttpReply& reply) {
    std::lock_guard<std::mutex> hold(lock);
    auto found = replies.find(ticket);
    if (found == replies.end()) return false;
    // Moved out and erased: a second httpTake of the same ticket returns false.
    reply = std::move(found->second);
    replies.erase(found);
    return true;
}

void httpShutdown() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        queue.clear();
        if (inFlight) inFlight->stop();
        wake.notify_all();
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> hold(lock);
    replies.clear();
    // Cleared so that later sends queue normally again.
    stopping = false;
}

#else

namespace {
std::map<int, HttpReply> replies;
}

bool httpAvailable() { return false; }

int httpSend(const HttpRequest&) {
    int ticket = ++lastTicket;
    // Answered before httpSend returns; status stays 0.
    replies[ticket].error = "this build of the game cannot reach a server";
    return ticket;
}

bool httpTake(int ticket, HttpReply& reply) {
    auto found = replies.find(ticket);
    if (found == replies.end()) return false;
    reply = std::move(found->second);
    replies.erase(found);
    return true;
}

void httpShutdown() { replies.clear(); }

#endif
