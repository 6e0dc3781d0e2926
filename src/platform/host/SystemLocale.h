#pragma once
// SystemLocale: the device's language, as the platform reports it.
//
// Desktop: the first non-empty of LC_ALL, LC_MESSAGES, LANG (POSIX order), then the first entry of
// LANGUAGE; "C"/"POSIX" or nothing reads as "en". A phone build sets it from the host with
// SetSystemLocale. IsChineseLocale: Chinese, Simplified or Traditional, in any of the usual spellings
// ("zh", "zh_CN.UTF-8", "zh-Hant-TW", "zh_TW", "chinese").
#include <string>
#include <string_view>

namespace engine {

std::string SystemLocale();
void SetSystemLocale(std::string locale);  // empty: back to the environment
bool IsChineseLocale(std::string_view locale);

}  // namespace engine
