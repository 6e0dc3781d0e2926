#pragma once
// ChannelObj: the channel settings the host reports, handed to every channel callback.
//
// ParseChannelSettings reads a "callChannel" payload (a JSON object; every key optional, an absent key
// gives its default - it does not keep an earlier value). The payload is the host's and is checked:
// - text that is not a JSON object: false (warning logged), `out` untouched - the caller keeps the stored
//   settings and still answers the waiting request;
// - an unknown "channelName"/"platform" member name: that field is `Null` (warning logged), the other
//   fields are stored and the request is answered (a rejected message would leave the request waiting
//   and hand every later answer to the wrong caller);
// - a value of the wrong type, or an integer outside 32 bits: that field gets its default (warning).
// StringToBoolList: "" -> empty; else split at `splitter`, each piece "true"/"false" (any case,
// surrounding blanks allowed); a piece that does not parse adds false and logs an error (the first
// three pieces each, cut to a short length; the others in one count).
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ClientIde.h"

namespace nf {

struct ChannelObj {
    Channel initChannel = Channel::Null;
    std::string mail;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showMail = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    bool showSideCard = false;
    Platform platform = Platform::Null;
    std::vector<bool> entranceArr;
    std::string SCIauthor;
    std::string SCInumber;
    int AGE = 0;
    int safeSize = 0;

    ChannelObj() = default;
    ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn, bool showMail,
               bool showAdIcon, bool showLogout, bool showExit, bool showSideCard, int safeSize,
               std::vector<bool> entranceArr, std::string SCIauthor, std::string SCInumber, int AGE)
        : initChannel(initChannel), mail(std::move(mail)), moreGames(moreGames), ysclBtn(ysclBtn), showMail(showMail),
          showAdIcon(showAdIcon), showLogout(showLogout), showExit(showExit), showSideCard(showSideCard),
          platform(platform), entranceArr(std::move(entranceArr)), SCIauthor(std::move(SCIauthor)),
          SCInumber(std::move(SCInumber)), AGE(AGE), safeSize(safeSize) {}

    bool operator==(const ChannelObj&) const = default;
};

bool ParseChannelSettings(std::string_view payload, ChannelObj& out);
std::vector<bool> StringToBoolList(std::string_view input, char splitter);

}  // namespace nf
