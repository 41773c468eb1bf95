/*
 * Answers login messages: Handle picks a method by message type, and a login that works ends in
 * Success, which issues a token and sets link.uid, the value Synchronize later requires. A quick
 * start and a first platform login pass through CreateAndLogIn on the way, while a known account
 * goes straight to Success. The methods return an empty string when the message was taken and a
 * reason otherwise. A login that its checks refuse also pushes a failure answer, whereas refused
 * statistics push nothing.
 */
#include "server/login_service.h"

#include <sodium.h>

#include <algorithm>

#include "server/credentials.h"
#include "server/profile_rules.h"

namespace gomoku::server {

using online::Json;

namespace {

constexpr int kNewHeadChoices = 3;
// Statistics beyond this are not games anyone played.
constexpr int kMaxGames = 10'000'000;
constexpr int kMaxChannelChars = 128;

// A text array of kAiLevels whole numbers 0..kMaxGames (sent as the text of a JSON array).
bool ReadLevels(const Json& body, const char* key, std::array<int, kAiLevels>& out) {
  const std::string text = online::ReadText(body, key);
  // With exceptions switched off, malformed text parses to a discarded value, which the is_array
  // check then rejects.
  const auto parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_array() || parsed.size() != kAiLevels) return false;
  for (size_t i = 0; i < kAiLevels; ++i) {
    if (!parsed[i].is_number_integer()) return false;
    const auto v = parsed[i].get<int64_t>();
    // The range is checked on the 64-bit value, so a huge number is refused instead of being
    // narrowed into a plausible int. A failure midway leaves out partly written, so callers must
    // drop it on false.
    if (v < 0 || v > kMaxGames) return false;
    out[i] = static_cast<int>(v);
  }
  return true;
}

}  // namespace

std::string LoginFailure(int code) {
  return online::Compact(online::MakeEnvelope("LOGIN_S2C", Json{{"code", code}}));
}

int NewHead(int asked) {
  // Callers pass -1 when the client named no head, which falls through to the random choice like
  // any other index out of range.
  if (asked >= 0 && asked < kHeadCount) return asked;
  return static_cast<int>(randombytes_uniform(kNewHeadChoices));
}

std::string DefaultNickname(const std::string& uid) {
  // Takes the last six bytes of the uid, or all of a shorter one: 12345678 gives 玩家345678.
  return "玩家" + uid.substr(uid.size() > 6 ? uid.size() - 6 : 0);
}

LoginService::LoginService(AccountStore& accounts, TokenStore& tokens, std::string hallPrefix)
    : accounts_(accounts), tokens_(tokens), hallPrefix_(std::move(hallPrefix)) {}

// A MessageError raised while a method reads its fields ends here as the returned reason, so a
// malformed body does not reach the caller as that exception.
std::string LoginService::Handle(LoginLink& link, std::string_view type, const Json& body,
                                 int64_t now, std::vector<std::string>* replies) {
  try {
    if (type == "QUICK_START_C2S") return QuickStart(link, body, now, replies);
    if (type == "LOGIN_C2S") return Login(link, body, now, replies);
    if (type == "CHANNEL_LOGIN_S2C") return ChannelLogin(link, body, now, replies);
    if (type == "SYNCHRONIZE_DATA_C2S") return Synchronize(link, body, replies);
  } catch (const online::MessageError& e) {
    return std::string(type) + ": " + e.what();
  }
  return "not a message of the login server";
}

std::string LoginService::Success(LoginLink& link, const Account& a, const std::string& pass,
                                  int64_t now, std::vector<std::string>* replies) {
  // The token comes first because link.uid marks the link as logged in: if none can be issued, the
  // uid stays as it was and the client gets a system error.
  const std::string token = tokens_.Issue(a.uid, now);
  if (token.empty()) {
    replies->push_back(LoginFailure(kLoginSystemError));
    return "the token could not be stored";
  }
  link.uid = a.uid;
  // A stored birthday is what counts as a real-name record, so adult can be 1 only when
  // numberOfRealNames is 1 too.
  const bool realName = !a.birthday.empty();
  Json body{{"code", kLoginOk},
            {"uid", a.uid},
            {"gameHall", hallPrefix_},
            {"nickName", a.nickName},
            {"token", token},
            {"pass", pass},
            {"head", std::to_string(a.head)},
            {"numberOfRealNames", realName ? 1 : 0},
            {"adult", realName && IsAdult(a.birthday, now) ? 1 : 0}};
  replies->push_back(online::Compact(online::MakeEnvelope("LOGIN_S2C", std::move(body))));
  return {};
}

std::string LoginService::QuickStart(LoginLink& link, const Json& body, int64_t now,
                                     std::vector<std::string>* replies) {
  // The registration form sends no body; the first start sends the head index.
  const int asked = online::Has(body, "headIndex") ? online::ReadInt(body, "headIndex") : -1;
  return CreateAndLogIn(link, Account{}, asked, now, replies);
}

std::string LoginService::Login(LoginLink& link, const Json& body, int64_t now,
                                std::vector<std::string>* replies) {
  const std::string uid = online::ReadText(body, "uid");
  const std::string pass = online::ReadText(body, "pass");
  const auto account = accounts_.Find(uid);
  // An unknown uid and a wrong password get the same code, so the answer does not tell which one
  // failed. The account test must stay first, since the second half dereferences it.
  if (!account || !VerifyPassword(account->passHash, pass)) {
    replies->push_back(LoginFailure(kLoginRefused));
    return "wrong uid or password";
  }
  return Success(link, *account, pass, now, replies);
}

std::string LoginService::ChannelLogin(LoginLink& link, const Json& body, int64_t now,
                                       std::vector<std::string>* replies) {
  const std::string id = online::ReadText(body, "channelId");
  const std::string type = online::ReadText(body, "channelType");
  const int asked = online::Has(body, "headIndex") ? online::ReadInt(body, "headIndex") : -1;
  if (id.empty() || id.size() > kMaxChannelChars || type.size() > kMaxChannelChars) {
    replies->push_back(LoginFailure(kLoginRefused));
    return "a platform account id that is empty or too long";
  }
  // The lookup comes before creation so that a returning platform user gets the existing account;
  // only an unknown type and id pair goes on to a new one.
  if (auto account = accounts_.FindChannel(type, id)) {
    // Its password was handed out when it was created; a platform login does not repeat it.
    return Success(link, *account, "", now, replies);
  }
  Account a;
  a.channelType = type;
  a.channelId = id;
  return CreateAndLogIn(link, std::move(a), asked, now, replies);
}

std::string LoginService::CreateAndLogIn(LoginLink& link, Account a, int askedHead, int64_t now,
                                         std::vector<std::string>* replies) {
  // Only the hash goes into the account; the plain password lives in this local until Success
  // sends it to the client.
  const std::string pass = NewPassword();
  a.passHash = HashPassword(pass);
  a.head = NewHead(askedHead);
  // An empty hash counts as a failure and stops before Create, so no account is made without a
  // usable password.
  if (a.passHash.empty() || !accounts_.Create(a)) {
    replies->push_back(LoginFailure(kLoginSystemError));
    return "the account could not be created";
  }
  // The nickname is cut from the uid, which nothing sets before Create, hence the second write
  // through Save.
  a.nickName = DefaultNickname(a.uid);
  if (!accounts_.Save(a)) {
    replies->push_back(LoginFailure(kLoginSystemError));
    return "the account could not be stored";
  }
  return Success(link, a, pass, now, replies);
}

std::string LoginService::Synchronize(LoginLink& link, const Json& body,
                                      std::vector<std::string>* replies) {
  if (link.uid.empty()) return "statistics before a login";
  std::array<int, kAiLevels> rounds{}, wins{};
  // Both arrays must be read in full before the account is touched, so a bad one changes nothing.
  if (!ReadLevels(body, "numberOfSingleRounds", rounds) ||
      !ReadLevels(body, "singleMachineWins", wins))
    return "statistics that are not 5 game counts";
  const int experience = online::ReadInt(body, "experience");
  auto account = accounts_.Find(link.uid);
  if (!account) return "the account is gone";
  // The client takes the server's counts of a level when they are larger, so
  // the server keeps the larger of the two: a level the device played more
  // is taken whole from the device.
  for (size_t i = 0; i < kAiLevels; ++i) {
    // Rounds decide for both counts. With 10 rounds and 6 wins stored, a device sending 12 and 15
    // leaves 12 and 12, as wins are capped at rounds; one sending 8 rounds changes nothing,
    // whatever its wins.
    if (rounds[i] > account->singleRounds[i]) {
      account->singleRounds[i] = rounds[i];
      account->singleWins[i] = std::min(wins[i], rounds[i]);
    }
  }
  // The ceiling is 1,000,000,000, which still fits a 32-bit int. A larger value is ignored, not
  // clamped, and the rest of the message still counts.
  if (experience > account->experience && experience <= kMaxGames * 100)
    account->experience = experience;
  // Saved before answering, so the client is not sent merged counts that failed to store.
  if (!accounts_.Save(*account)) return "the statistics could not be stored";
  Json answer{{"numberOfSingleRounds", account->singleRounds},
              {"singleMachineWins", account->singleWins},
              {"integral", account->integral},
              {"win", account->win},
              {"total", account->total},
              {"experience", account->experience}};
  replies->push_back(
      online::Compact(online::MakeEnvelope("SYNCHRONIZE_DATA_S2C", std::move(answer))));
  return {};
}

}  // namespace gomoku::server
