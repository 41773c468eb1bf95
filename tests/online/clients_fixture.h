// The online clients under test: a save over an in-memory store, a manual
// clock, plain match settings, and screens that record every call and answer
// Exists/IsShown as the test sets them. The clients talk to a test server
// over real sockets; what they send is read from it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/hall_link.h"
#include "online/message.h"
#include "online/online_context.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "tests/online/log_capture.h"
#include "tests/online/test_wire.h"

namespace gomoku::online::testing {

// Every screen call, in order, as "name" or "name(args)".
struct Calls {
  // All the screens write to one list, so a test can also check the order of calls across
  // different screens.
  std::vector<std::string> list;
  void Note(std::string call) { list.push_back(std::move(call)); }
  // Matches a whole entry, arguments included: after showReady(true) the text "showReady(true)" is
  // found but "showReady" is not.
  bool Has(const std::string& call) const {
    for (const std::string& c : list)
      if (c == call) return true;
    return false;
  }
  static std::string B(bool b) { return b ? "true" : "false"; }
  static std::string N(int64_t n) { return std::to_string(n); }
};

struct RecordingLogin final : LoginScreen {
  explicit RecordingLogin(Calls& c) : c(c) {}
  Calls& c;
  // Exists answers this flag alone; no recorded call changes it, so a test sets it before the
  // message that depends on it.
  bool exists = false;
  bool Exists() const override { return exists; }
  void showMessageLine(const std::string& text) override {
    c.Note("showMessageLine(" + text + ")");
  }
  std::function<void()> onGoHome;  // what the page does on its way home
  void goToHome() override {
    c.Note("goToHome");
    // The hook runs after the note, so calls it causes are listed after goToHome. An empty hook is
    // skipped, since calling an empty std::function throws.
    if (onGoHome) onGoHome();
  }
  void showRegisterResult(bool ok, const std::string& text) override {
    c.Note("showRegisterResult(" + Calls::B(ok) + "," + text + ")");
  }
  void setAccountField(const std::string& account, const std::string& pass) override {
    c.Note("setAccountField(" + account + "," + pass + ")");
  }
  // Runs sendLogin at once and does not keep it, as if the connection were already up, so what the
  // login sends follows the note directly.
  void checkConnectAndLogin(const std::function<void()>& sendLogin) override {
    c.Note("checkConnectAndLogin");
    sendLogin();
  }
  void loginAgain() override { c.Note("loginAgain"); }
  void ExitAllPageAndRelogin() override { c.Note("ExitAllPageAndRelogin"); }
};

struct RecordingHome final : HomeScreen {
  explicit RecordingHome(Calls& c) : c(c) {}
  Calls& c;
  bool exists = false;
  bool Exists() const override { return exists; }
  // The prefix tells this call from the friend pages' method of the same name, as both write to
  // the same list.
  void showNickName() override { c.Note("home.showNickName"); }
};

struct RecordingMatch final : MatchScreen {
  explicit RecordingMatch(Calls& c) : c(c) {}
  Calls& c;
  bool exists = false;
  std::vector<int> board;  // the last board given to reconnectBoardInit
  bool Exists() const override { return exists; }
  void openGamePage() override { c.Note("openGamePage"); }
  void connectGameService() override { c.Note("connectGameService"); }
  void showMatchSuccess() override { c.Note("showMatchSuccess"); }
  void refreshRivalInfo() override { c.Note("refreshRivalInfo"); }
  void showFriendRoom() override { c.Note("showFriendRoom"); }
  void initForGameStart(bool first) override {
    c.Note("initForGameStart(" + Calls::B(first) + ")");
  }
  void setGameTime(int64_t s) override { c.Note("setGameTime(" + Calls::N(s) + ")"); }
  void changeChessPlayer(bool mine) override {
    c.Note("changeChessPlayer(" + Calls::B(mine) + ")");
  }
  void setMyTurn(bool mine) override { c.Note("setMyTurn(" + Calls::B(mine) + ")"); }
  void resetSearchState() override { c.Note("resetSearchState"); }
  void showChessOnBoard(int x, int y, bool rival) override {
    c.Note("showChessOnBoard(" + Calls::N(x) + "," + Calls::N(y) + "," + Calls::B(rival) + ")");
  }
  void showNetAnswerMoveBack(int64_t s) override {
    c.Note("showNetAnswerMoveBack(" + Calls::N(s) + ")");
  }
  void showWaitRivalAnswerMoveBack() override { c.Note("showWaitRivalAnswerMoveBack"); }
  void moveBackCallBack() override { c.Note("moveBackCallBack"); }
  void showNetAnswerDraw(int64_t s) override { c.Note("showNetAnswerDraw(" + Calls::N(s) + ")"); }
  void showWaitRivalAnswerDraw() override { c.Note("showWaitRivalAnswerDraw"); }
  void consultToDraw() override { c.Note("consultToDraw"); }
  void hidePrompt() override { c.Note("hidePrompt"); }
  void netGiveUpToResult(bool mine) override {
    c.Note("netGiveUpToResult(" + Calls::B(mine) + ")");
  }
  void showResult() override { c.Note("showResult"); }
  // The cells are kept in board rather than written into the note, so a test compares the call's
  // place in calls and its contents separately. A second call replaces the first board.
  void reconnectBoardInit(const std::vector<int>& cells) override {
    board = cells;
    c.Note("reconnectBoardInit");
  }
  void needClosePageAndPromptGameEnd() override { c.Note("needClosePageAndPromptGameEnd"); }
  // Lets a test act in the middle of a message, such as closing the room link while the client is
  // still handling the text that led home.
  std::function<void()> onGoHome;
  void goHomeCallBack() override {
    c.Note("goHomeCallBack");
    if (onGoHome) onGoHome();
  }
};

struct RecordingFriendRoom final : FriendRoomPages {
  explicit RecordingFriendRoom(Calls& c) : c(c) {}
  Calls& c;
  // The two pages exist independently of each other, so a test can open either one, both or
  // neither.
  bool roomPage = false, homePage = false;
  bool RoomPageExists() const override { return roomPage; }
  bool HomePageExists() const override { return homePage; }
  // The argument says whose readiness is shown, mine or the opponent's, not whether that player is
  // ready.
  void showReady(bool mine) override { c.Note("showReady(" + Calls::B(mine) + ")"); }
  void refreshRoom() override { c.Note("refreshRoom"); }
  void refreshRival() override { c.Note("refreshRival"); }
  void closeRoomPage() override { c.Note("closeRoomPage"); }
  void closeCreatePage() override { c.Note("closeCreatePage"); }
  void showNickName() override { c.Note("friendHome.showNickName"); }
};

struct RecordingResult final : ResultPanel {
  explicit RecordingResult(Calls& c) : c(c) {}
  Calls& c;
  bool shown = false;
  bool IsShown() const override { return shown; }
  // Only notes the call: shown stays true, so after a close the panel still answers as open until
  // the test clears the flag.
  void Close() override { c.Note("result.Close"); }
  void showNextRoundInvite(int64_t s) override {
    c.Note("showNextRoundInvite(" + Calls::N(s) + ")");
  }
  void netOnceMoreInit() override { c.Note("netOnceMoreInit"); }
};

struct RecordingDialog final : MessageDialog {
  explicit RecordingDialog(Calls& c) : c(c) {}
  Calls& c;
  bool shown = false;
  bool IsShown() const override { return shown; }
  // As with the result panel, shown is left as the test set it.
  void Remove() override { c.Note("dialog.Remove"); }
  void showMessage(const std::string& text) override { c.Note("showMessage(" + text + ")"); }
  // The delay is written in whole milliseconds, 1.5 s as "1500ms". Adding 0.5 before the cast
  // rounds a non-negative value to the nearest one, so a float slightly under a whole millisecond
  // is not cut to the one below.
  void delayShowMessage(const std::string& text, float s) override {
    c.Note("delayShowMessage(" + text + "," + Calls::N(static_cast<int64_t>(s * 1000 + 0.5)) +
           "ms)");
  }
};

// The constructor connects the screens to the context but makes no client. A test first fills in
// the save, then calls MakeClients, and only then opens links, feeds messages or steps frames.
class ClientsTest : public ::testing::Test {
 protected:
  ClientsTest();
  ~ClientsTest() override;

  // Makes the clients (the login client connects at once).
  void MakeClients();
  // A frame of dt seconds: the clock advances and the link's frame step runs.
  void Frame(double dt = 1.0 / 60);
  // Delivers an envelope's text to a client, as its connection would.
  void Feed(MessageManager& client, const std::string& text);
  // Writes the envelope out as text first, so a test's Json takes the same parsing path as a
  // message from the wire.
  void Feed(MessageManager& client, const Json& envelope) { Feed(client, Compact(envelope)); }
  // Opens the hall (after a login that named it), the login's link or the
  // room's.
  void OpenLogin();
  // Like the other two, it needs the client to hold a connection already, because the pointer is
  // dereferenced unchecked.
  void OpenHall();
  void OpenRoom();
  // The texts the clients have sent since the last call.
  std::vector<std::string> TakeSent();
  // Returns a copy, so lines logged later do not appear in a result already taken.
  std::vector<std::string> Log() const;

  HallManager& hall() { return link->Hall(); }
  GameManager& room() { return link->Room(); }
  // Valid only while the hall holds a login client; TakeSent checks loginInstance before it calls
  // this.
  LoginManager& login() { return *link->Hall().loginInstance; }

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse: calls must precede the screens that hold a reference to it, save needs store and
  // clock, and link comes last so that the clients go while the context, the screens and the
  // server still exist.
  LogCapture log;
  ManualClock clock;
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, clock};
  // The context works on this very record, so a test sees the clients' changes here and may reset
  // it by assignment.
  MatchSettingsRecord match;
  // Never emptied by the fixture; a test with several steps clears the list itself between them.
  Calls calls;
  RecordingLogin loginScreen{calls};
  RecordingHome homeScreen{calls};
  RecordingMatch matchScreen{calls};
  RecordingFriendRoom friendRoom{calls};
  RecordingResult resultPanel{calls};
  RecordingDialog dialog{calls};
  std::unique_ptr<OnlineContext> context;
  TestWire wire;
  std::unique_ptr<HallLink> link;
};

}  // namespace gomoku::online::testing
