#pragma once
// HTTP requests off the frame loop: each request runs on a thread of the platform's own, one at a
// time in the order given, and the caller asks for its reply on later passes; nothing here ever
// waits for the network. Only the Linux desktop build has a client (httpAvailable); elsewhere
// every request is answered at once with status 0 and a reason.
#include <string>

struct HttpRequest {
    std::string url;          // http://host[:port]/path?query (https:// too)
    std::string body;         // POSTed when not empty, else a GET
    std::string contentType;  // of the body
    int timeoutSeconds = 10;  // for the connection and for each read and write
};

struct HttpReply {
    int status = 0;     // the HTTP status; 0 when no answer came (error says why)
    std::string body;   // the answer's body
    std::string error;  // one line, when status is 0
};

bool httpAvailable();
// The system this build runs on, as the leaderboard names it: linux, windows or web.
const char* httpSystemName();
// Queues the request; returns its ticket (> 0).
int httpSend(const HttpRequest& request);
// True once the request of ticket has been answered (reply filled, the ticket forgotten).
bool httpTake(int ticket, HttpReply& reply);
// Stops the request in flight, drops the queued ones and waits for the thread: at quit.
void httpShutdown();
// "A B" -> "A%20B": a value for a URL's query.
std::string urlEncode(const std::string& text);
