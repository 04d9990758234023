#include "upload/curl_handle.h"

#include <mutex>
#include <new>

void CurlList::Append(const char* text) {
    curl_slist* grown = curl_slist_append(list_.get(), text);
    if (!grown) throw std::bad_alloc();
    // curl_slist_append returns the same head once the list exists.
    list_.release();
    list_.reset(grown);
}

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}
