#pragma once
// Native-advertisement records: what the host sends with "callNaviteData" / "callIconNaviteData" for
// the game to draw in its own ad views. JSON keys are the field names.
//
// ParseNativeAdData is strict about shapes and lenient about absence: every key is optional (absent =
// default), but a present key of the wrong type, an integer outside 32 bits, or text that is not a JSON
// object rejects the whole payload (false, error set) - the view then shows nothing. Lists are capped
// (kMaxAdItems items, kMaxUrls strings each) so a hostile payload cannot make the views do unbounded work.
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct JCLNaviteAdItem {
    std::string adId, title, desc, source, icon;
    std::vector<std::string> imgUrlList, videoUrlList, videoRatio;
    std::string logoUrl, clickBtnTxt;
    int creativeType = 0;
    int interactionType = 0;
};

struct JCLADConfig {
    bool closeBgBtn = false;
    bool isTest = false;
    bool isTextBtn = false;
    int closeBtnWidth = 0, closeBtnHeight = 0;
    int closePosX = 0, closePosY = 0;
};

struct JCLIconAd {
    int type = 0;  // 2 = mini icon
    std::string horizontal, vertical;
    int horizontal_num = 0, vertical_num = 0;
};

struct JCLNaviteAdData {
    std::vector<JCLNaviteAdItem> adList;
    int code = 0;  // 200 = valid
    JCLADConfig config;
    JCLIconAd icon;
};

inline constexpr size_t kMaxAdItems = 16;
inline constexpr size_t kMaxUrls = 16;

bool ParseNativeAdData(std::string_view payload, JCLNaviteAdData& out, std::string& error);

}  // namespace nf
