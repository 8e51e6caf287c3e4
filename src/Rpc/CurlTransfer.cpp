// The libcurl side of a transfer: request set-up, response headers and body, result mapping.
#include "src/Rpc/CurlTransfer.h"

#include <fmt/format.h>

#include <mutex>

namespace Rpc {

namespace {

// Turns a request into a configured libcurl easy handle, and what libcurl delivers into a response
// or an exception. The constructor does the set-up; while the transfer runs, OnHeader and OnBody
// collect into the object and OnProgress polls its token. A callback that refuses data records the
// reason in refused_ and returns a short count, which Finish reports after the transfer has ended.
// libcurl holds pointers into the object, so it must outlive the transfer.
void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK) {
        throw HttpRequestException(fmt::format("{}: {}", what, curl_easy_strerror(code)));
    }
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A header line must not smuggle a second line into the request.
bool IsSafeHeader(std::string_view name, std::string_view value) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        // A colon would end the name early, and spaces or control characters have no place in one.
        if (c <= ' ' || c == ':' || c == 0x7F) {
            return false;
        }
    }
    // The finished line reaches libcurl as a C string, so a NUL would silently cut the value
    // short.
    return value.find_first_of("\r\n") == std::string_view::npos && value.find('\0') == std::string_view::npos;
}

} // namespace

void CurlTransfer::GlobalInit() {
    // Transfers may be constructed on several threads at once; call_once makes the others wait
    // until the initialisation is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const HttpRequest& request, HeaderValues headerValues, long maxRedirects,
                           Engine::CancellationToken token)
    : maxBody_(request.MaxBodyBytes), token_(std::move(token)), timeout_(request.Timeout) {
    GlobalInit();
    easy_.reset(curl_easy_init());
    CURL* easy = easy_.get();
    if (!easy) {
        throw HttpRequestException("cannot create a transfer");
    }
    Check(curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str()), "URL");
    // Checked, so that a libcurl without this option fails the request instead of running it with
    // no protocol limit.
    Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "protocols");
    Check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "redirect protocols");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_);
    // Keeps libcurl from using signals for time-outs, which does not work reliably with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // Progress callbacks are off by default; without this line OnProgress would not run and the
    // token could not stop a running transfer.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (request.Timeout) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout->count()));
    }
    // Staying below this speed for LowSpeedTime ends the transfer with CURLE_OPERATION_TIMEDOUT,
    // the same code as the overall time-out.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.LowSpeedBytes));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.LowSpeedTime.count()));
    // An announced length past the limit is refused before any of the body arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBodyBytes));

    if (request.Method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.Method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // This changes only the verb; a body, if there is one, is attached through the POSTFIELDS
        // options below.
        Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str()), "method");
    }
    if (request.Content) {
        // libcurl does not copy POSTFIELDS, so the bytes are kept in a member. The explicit size
        // lets the body contain NUL bytes.
        upload_ = *request.Content;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, upload_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload_.size()));
    }

    // Request headers first, then the content's; with LastOneWins a later value replaces the
    // earlier one of the same name.
    HttpHeaders send;
    for (const HttpHeaders* source : {&request.Headers, &request.ContentHeaders}) {
        for (const auto& [name, value] : source->Fields()) {
            if (!IsSafeHeader(name, value)) {
                throw HttpRequestException(fmt::format("invalid header: {}", name));
            }
            // With "a" in Headers and "b" in ContentHeaders under one name, LastOneWins sends "b"
            // and Joined sends "a, b".
            if (headerValues == HeaderValues::LastOneWins || !send.Contains(name)) {
                send.Set(name, value);
            } else {
                send.Set(name, *send.Get(name) + ", " + value);
            }
        }
    }
    // A body without a content type is sent as raw bytes, not as a form.
    if (request.Content && !send.Contains("Content-Type")) {
        send.Set("Content-Type", "");
    }
    // Replaces any Expect the caller gave. The empty value becomes "Expect:" below, so libcurl
    // does not wait for a 100 Continue before sending a body.
    send.Set("Expect", "");
    for (const auto& [name, value] : send.Fields()) {
        // "Name:" removes a header libcurl would add itself; "Name;" sends it empty.
        const std::string line = value.empty() ? (name == "Expect" || name == "Content-Type" ? name + ":" : name + ";")
                                               : name + ": " + value;
        curl_slist* appended = curl_slist_append(headerList_.get(), line.c_str());
        if (!appended) {
            throw HttpRequestException("out of memory for the request headers");
        }
        // Append returns the head of the same list, so the old pointer is released first; a bare
        // reset would free the list just extended. When append fails, the list is unchanged and
        // still owned.
        headerList_.release();
        headerList_.reset(appended);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_.get());
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    // Comparing n with the limit first keeps the subtraction from wrapping. With a limit of 100
    // and 60 bytes held, 40 more are accepted and 41 are refused.
    const std::size_t n = size * count;
    // Returning less than n stops the transfer with a write error; Finish reports refused_.
    if (n > transfer.maxBody_ || transfer.body_.size() > transfer.maxBody_ - n) {
        transfer.refused_ = fmt::format("the response body is larger than {} bytes", transfer.maxBody_);
        return 0;
    }
    transfer.body_.append(data, n);
    // The bytes on the wire so far (before decompression), to bound how much a body inflates.
    curl_off_t wire = 0;
    // Up to 1 MiB the ratio is not looked at. Beyond that the division drops the fraction, so a
    // body is refused only once the whole quotient exceeds the limit; wire > 0 guards against
    // dividing by zero.
    constexpr std::size_t freeInflation = std::size_t{1} << 20;
    if (transfer.body_.size() > freeInflation &&
        curl_easy_getinfo(transfer.easy_.get(), CURLINFO_SIZE_DOWNLOAD_T, &wire) == CURLE_OK && wire > 0 &&
        transfer.body_.size() / static_cast<std::size_t>(wire) > HttpRequest::MaxInflationRatio) {
        transfer.refused_ = fmt::format("the response body inflates more than {} times", HttpRequest::MaxInflationRatio);
        return 0;
    }
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::string_view line(data, size * count);
    // Not reset when a new response starts, so the limit covers the headers of the whole redirect
    // chain.
    transfer.headerBytes_ += line.size();
    if (transfer.headerBytes_ > HttpRequest::MaxHeaderBytes) {
        transfer.refused_ = fmt::format("the response headers are larger than {} bytes", HttpRequest::MaxHeaderBytes);
        return 0;
    }
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response of the chain (after a redirect or a 100 Continue): start over.
        transfer.headers_ = HttpHeaders();
        transfer.body_.clear();
        transfer.sawStatus_ = true;
        // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 enclose the code, and the rest is the
        // reason. A line with no second space, such as "HTTP/2 200", gives an empty reason.
        const auto code = line.find(' ');
        const auto reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        transfer.statusReason_ = reason == std::string_view::npos ? std::string() : Trim(line.substr(reason + 1));
        return size * count;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon and is skipped. Splitting at the first
    // colon leaves later ones in the value.
    if (colon != std::string_view::npos) {
        transfer.headers_.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Finish maps to
    // the cancellation exception.
    return static_cast<CurlTransfer*>(self)->token_.IsCancellationRequested() ? 1 : 0;
}

HttpResponse CurlTransfer::Finish(CURLcode result) {
    if (result == CURLE_ABORTED_BY_CALLBACK && token_.IsCancellationRequested()) {
        throw Engine::OperationCanceledException(token_);
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        // The low-speed limit also ends here, possibly with no time-out set; the exception then
        // carries 0 ms.
        throw HttpTimeoutException(timeout_.value_or(std::chrono::milliseconds(0)));
    }
    // For a refusing callback libcurl reports just a write error, so the recorded reason has to be
    // thrown before the general error handling below.
    if (!refused_.empty()) {
        throw HttpRequestException(refused_);
    }
    // libcurl's own size check can stop a transfer without OnBody having run, which leaves
    // refused_ empty.
    if (result == CURLE_FILESIZE_EXCEEDED) {
        throw HttpRequestException(fmt::format("the response body is larger than {} bytes", maxBody_));
    }
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    // The buffer holds the more detailed text but may be empty, in which case the general text for
    // the code is used.
    const std::string error = error_[0] ? error_ : curl_easy_strerror(result);
    // A response cut off or broken after its status line is no response: only a reached redirect
    // limit still answers, with the last redirect.
    if (!sawStatus_ || status == 0 || (result != CURLE_OK && result != CURLE_TOO_MANY_REDIRECTS)) {
        throw HttpRequestException(error);
    }
    HttpResponse response;
    response.StatusCode = static_cast<int>(status);
    // Headers and body are moved out, so Finish can deliver the response only once.
    response.Headers = std::move(headers_);
    response.Body = std::move(body_);
    response.ReasonPhrase = result != CURLE_OK ? error : statusReason_;
    return response;
}

} // namespace Rpc
