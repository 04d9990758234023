#pragma once

#include <curl/curl.h>
#include <memory>

// Owners of libcurl's handles.
struct CurlEasyFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyFree>;

struct CurlListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// A list of strings for libcurl (headers, FTP commands); Append keeps ownership here.
class CurlList {
  public:
    void Append(const char* text);
    curl_slist* get() const { return list_.get(); }

  private:
    std::unique_ptr<curl_slist, CurlListFree> list_;
};

// libcurl's global set-up, once per process and before any thread uses it.
void CurlGlobalInit();
