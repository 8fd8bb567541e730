#pragma once
// HTTP GET of a whole body with a time-out. The answer always arrives later on the main thread,
// never inside get(), so a caller can start a request from any frame hook.

#include <functional>
#include <string>

namespace tr {

struct HttpResponse {
    bool ok = false;    // a 2xx answer
    int status = 0;     // the HTTP status, or 0 when no answer came (time-out, unreachable, refused)
    std::string body;   // the body of any answer, 404 pages included
    std::string error;  // why no answer came; empty when one did
};

class Http {
  public:
    using Done = std::function<void(const HttpResponse&)>;

    virtual ~Http() = default;

    virtual void get(const std::string& url, double timeoutSeconds, Done done) = 0;
};

}  // namespace tr
