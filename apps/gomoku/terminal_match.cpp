/*
 * Plays a match as text: RunTerminalMatch turns each typed line into a call on a MatchSession, and
 * the session reports back through TerminalView, which prints the news or keeps it for the next
 * board. Delayed events, such as the AI's reply or the final result, happen only while frames run,
 * so settle() runs them after a command that can change the match and before the board is printed.
 * GameSave, GameData and GameInfo are shared instances; the mode and level are written to GameData
 * before the session is initialised.
 */
#include "apps/gomoku/terminal_match.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/game_info.h"
#include "match/engine_match_ai.h"
#include "match/game_data.h"
#include "match/match_session.h"
#include "persistence/game_save.h"
#include "persistence/player_prefs.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "shell/use_for_delay_time.h"

namespace gomoku {

namespace {

const char* kHelp =
    "Commands: a point such as h8 (column a-o, row 1-15), ok (confirm), undo,\n"
    "restart, forbid on|off (AI levels 3 and 4, or two players), confirm on|off,\n"
    "black|white (your colour against the AI), help, quit.\n";

// Prints what the match tells the screen.
class TerminalView : public MatchView {
 public:
  TerminalView(std::ostream& out, const GameInfo& engine) : out_(out), engine_(engine) {}

  void ShowConfirmButton(int p, int) override {
    out_ << "Pending at " << Name(p) << ": type ok (or the point again) to place it.\n";
  }
  void StonePlaced(int p, int, int) override { last_ = p; }
  // The new list replaces the old one whole, so an empty list clears the marks.
  void ShowForbiddenMarks(const std::vector<int>& points) override { marks_ = points; }
  void ShowSideToMove(int side) override { toMove_ = side; }
  void ShowMessage(const std::string& text) override { out_ << text << "\n"; }
  // Does not wait for the answer: it keeps the callback and returns, and the input loop later
  // passes y or n to Answer(). A second question replaces the first.
  void AskConfirm(const std::string& text, std::function<void()> onConfirm) override {
    question_ = text;
    onConfirm_ = std::move(onConfirm);
    out_ << text << " (y/n)\n";
  }
  void BlinkFive(const std::vector<int>& points) override {
    out_ << "Five in a row:";
    for (int p : points) out_ << " " << Name(p);
    out_ << "\n";
  }
  void OpenResults(int nIsWinner) override {
    result_ = nIsWinner;
    static const char* kTexts[] = {"Black wins.", "White wins.", "Draw: the board is full.",
                                   "White wins: Black played a forbidden point."};
    // The code is the index into kTexts, 0 for Black's win up to 3 for a forbidden point; the
    // clamp keeps any other value inside the array.
    out_ << kTexts[std::clamp(nIsWinner, 0, 3)] << " Type restart for a new game.\n";
  }

  void PrintBoard() const {
    out_ << "\n   ";
    for (int x = 0; x < BW; ++x) out_ << ' ' << static_cast<char>('a' + x);
    out_ << "\n";
    // Row 1 is y = 0 and belongs at the bottom, so the rows are printed from the highest y down.
    for (int y = BW - 1; y >= 0; --y) {
      // Pads the row number to three characters, "  9" or " 10", to match the three spaces before
      // the column letters.
      out_ << (y + 1 < 10 ? "  " : " ") << y + 1;
      for (int x = 0; x < BW; ++x) {
        const int p = MAKEPOS(x, y);
        const int cell = engine_.MapCell(p);
        char c = '.';
        if (cell == Black) c = 'X';
        if (cell == White) c = 'O';
        if (cell == EmptyPoint && std::count(marks_.begin(), marks_.end(), p)) c = '!';
        out_ << (p == last_ ? '(' : ' ') << c;
        if (p == last_)
          out_ << ')';
        else if (x == BW - 1)
          out_ << ' ';
      }
      out_ << "\n";
    }
    if (!marks_.empty()) out_ << "! = forbidden for Black\n";
  }

  // The reverse of ParsePoint: x = 7, y = 7 gives "h8".
  static std::string Name(int p) {
    return std::string(1, static_cast<char>('a' + POSX(p))) + std::to_string(POSY(p) + 1);
  }

  bool Answer(bool yes) {
    if (!onConfirm_) return false;
    auto f = std::move(onConfirm_);
    // The member is emptied before the call, so a callback that asks a new question through
    // AskConfirm does not have it wiped afterwards.
    onConfirm_ = nullptr;
    if (yes) f();
    return true;
  }
  bool Asking() const { return static_cast<bool>(onConfirm_); }
  // Needed before a new game: settle() takes a stored result as the end of its wait, so an old one
  // would cut the next wait short.
  void ClearResult() { result_.reset(); }
  const std::optional<int>& Result() const { return result_; }
  int ToMove() const { return toMove_; }
  void ResetLast() { last_ = -1; }

 private:
  std::ostream& out_;
  const GameInfo& engine_;
  std::vector<int> marks_;
  int last_ = -1;
  int toMove_ = Black;
  std::string question_;
  std::function<void()> onConfirm_;
  std::optional<int> result_;
};

// Reads a column letter in either case and a row counted from 1: "h8" gives x = 7 and y = 8,
// stored as row index 7. "h0" is refused, and the limit of three characters keeps the row to two
// digits.
std::optional<int> ParsePoint(const std::string& word) {
  if (word.size() < 2 || word.size() > 3) return std::nullopt;
  const int x = std::tolower(static_cast<unsigned char>(word[0])) - 'a';
  int y = 0;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return std::nullopt;
    y = y * 10 + (word[i] - '0');
  }
  if (x < 0 || x >= BW || y < 1 || y > BW) return std::nullopt;
  return MAKEPOS(x, y - 1);
}

}  // namespace

// Longest wait for the AI: its time limit and the quick AI's fallback after it.
constexpr double kAiWaitSeconds =
    (kAIThinkTimeMax + kTimeOutFallbackTicks + 30) * kAITimerMs / 1000.0;

int RunTerminalMatch(std::istream& in, std::ostream& out, const TerminalOptions& options) {
  GameSave& save = GameSave::Instance();
  GameData& data = GameData::Instance();
  GameInfo& engine = GameInfo::Instance();
  engine.SetExitFlag(&save.g_bIsPlayerExit);
  // Passed as a function because m_nAILevel is set only further down; the level is read when asked
  // for.
  save.SetAILevelSource([&data] { return data.m_nAILevel; });

  // A write that fails (a full disk, a store that cannot be written) is said
  // at once, as the window says it, instead of confirmations that keep nothing.
  KvStore& store = PlayerPrefs::Store();
  store.SetWriteFailureHandler([&out](const std::string& reason) {
    out << "保存设置失败，刚才的更改可能不会保留 (the settings could not be saved: " << reason
        << ")\n";
  });
  // Removes the handler on every way out. The handler refers to the caller's stream, which may be
  // gone while the store lives on.
  struct Unhook {
    KvStore& store;
    ~Unhook() { store.SetWriteFailureHandler(nullptr); }
  } unhook{store};

  const Clock& clock = *options.clock;
  // The default sleep gives about 60 frames a second. With a manual clock, the caller's idle has
  // to advance it, or settle() cannot reach its time limit.
  const std::function<void()> idle = options.idle ? options.idle : [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  };
  UseForDelayTime host(clock.Seconds());
  TerminalView view(out, engine);
  const bool vsAi = options.aiLevel >= 0;
  // The AI needs the session for its settings and the session needs the AI, so the lambda goes
  // through this pointer. It is null until the session exists, and the settings must not be asked
  // for before then.
  MatchSession* current = nullptr;
  EngineMatchAi ai(
      engine, [&] { return QuickAiSettingsOf(*current, data, save); },
      static_cast<uint32_t>(clock.UnixMillis()), &save.g_bIsPlayerExit);
  MatchSession session(engine, data, save, view, vsAi ? &ai : nullptr);
  current = &session;

  if (vsAi) {
    data.nGameMode = kModeAI;
    data.m_nGameState = data.m_nLastState = kStatePlayingAI;
    // main passes only 0 to 4, but another caller of RunTerminalMatch could pass a higher level.
    data.m_nAILevel = std::clamp(options.aiLevel, 0, 4);
  } else {
    data.nGameMode = kModeTwoPlayers;
    data.m_nGameState = data.m_nLastState = kStatePlayingTwo;
  }
  session.initForGameType();
  session.initForGameStart(true);
  if (vsAi && !options.playerIsBlack) session.selectWhiteCallBack();
  if (vsAi) {
    out << "Gomoku against the AI, level " << data.m_nAILevel << ". You play "
        << (session.m_bIsFirst ? "Black (X), first" : "White (O)") << ".\n"
        << kHelp;
  } else {
    out << "Gomoku, two players on one device. Black (X) moves first.\n" << kHelp;
  }
  out << "Forbidden-move rule for Black: " << (engine.IsForbid() ? "on" : "off") << "\n";
  view.PrintBoard();

  // Runs frames until the delayed calls of a move have happened: the AI's
  // answer, or the result after the winning five.
  auto settle = [&](double seconds) {
    const double until = clock.Seconds() + seconds;
    do {
      host.Frame(clock.Seconds());
      // After the end of the game the wait is for the result to be shown, otherwise for the AI's
      // move. With neither due, settle() stops after a single frame.
      const bool waiting = session.bGameOver ? !view.Result() : session.IsAiThinking();
      if (!waiting) break;
      idle();
    } while (clock.Seconds() < until);
  };
  // If the player chose White, this gives the AI time for its opening move before the first
  // prompt.
  settle(kAiWaitSeconds);

  std::string line;
  int pending = -1;
  while (true) {
    const int toMove = vsAi ? getSIDE(engine.Record().num) : view.ToMove();
    out << (toMove == Black ? "Black (X)" : "White (O)") << "> " << std::flush;
    if (!std::getline(in, line)) break;
    std::istringstream words(line);
    std::string cmd, arg;
    words >> cmd >> arg;
    // Only the command word is lowered: "H8" works, while "forbid ON" matches no branch and ends
    // as not understood.
    std::transform(cmd.begin(), cmd.end(), cmd.begin(), ::tolower);
    if (cmd.empty()) continue;
    // Answers count only while a question is open. Other commands still work then and do not
    // themselves count as an answer.
    if (view.Asking() && (cmd == "y" || cmd == "yes" || cmd == "n" || cmd == "no")) {
      view.Answer(cmd[0] == 'y');
    } else if (cmd == "quit" || cmd == "exit") {
      break;
    } else if (cmd == "help") {
      out << kHelp;
      continue;
    } else if (cmd == "undo") {
      session.moveBackCallBack();
    } else if (cmd == "restart") {
      view.ClearResult();
      view.ResetLast();
      session.restartCallBack();
    } else if (cmd == "forbid" && (arg == "on" || arg == "off")) {
      arg == "on" ? session.ForbidOnCallBack() : session.ForbidOffCallBack();
      out << "Forbidden-move rule " << arg << ".\n";
    } else if (cmd == "confirm" && (arg == "on" || arg == "off")) {
      const int wanted = arg == "on" ? 1 : 0;
      save.ISMakeSure = wanted;
      // Read back: a store that failed the write still holds the old value.
      if (save.ISMakeSure == wanted)
        out << "Confirm step " << arg << ".\n";
      else
        out << "Confirm step unchanged: the setting could not be saved.\n";
      continue;
    } else if (vsAi && (cmd == "black" || cmd == "white")) {
      view.ClearResult();
      view.ResetLast();
      cmd == "black" ? session.selectBlackCallBack() : session.selectWhiteCallBack();
    } else if (cmd == "ok") {
      session.sureChessInCallBack();
    } else if (auto p = ParsePoint(cmd)) {
      if (session.bGameOver) {
        out << "The game is over. Type restart for a new game.\n";
        continue;
      }
      if (engine.MapCell(*p) != EmptyPoint) {
        out << "That point is taken.\n";
        continue;
      }
      // Typing a waiting point again confirms it. Both tests are needed: pending changes only in
      // this branch, so after ok, undo or restart it can hold a point the session no longer has
      // waiting.
      if (*p == pending && session.m_nWillChessPt == *p) {
        session.sureChessInCallBack();
      } else {
        session.OnBoardTap(POSX(*p), POSY(*p));
      }
      pending = session.m_nWillChessPt;
      // The point still waits for its confirmation, so there is nothing to settle and no new board
      // to print.
      if (pending >= 0) continue;
    } else {
      out << "Not understood: " << line << "\n" << kHelp;
      continue;
    }
    settle(kAiWaitSeconds);
    view.PrintBoard();
  }
  // Both quit and the end of input arrive here, and the failure handler is still attached, so a
  // failed write can be reported.
  PlayerPrefs::Save();
  return 0;
}

}  // namespace gomoku
