/*
 * Runs a match from setup to result. Taps, AI answers and laid-out stones meet in
 * showChessOnBoard, which keeps the point as pending; sureChessOnBoard then records it, judges it
 * and ends the match or asks the AI for a reply. The engine's record supplies move counts and
 * parity, while the turn flag and the game state decide who may act. Timers share one delay set,
 * and a generation number raised at start, restart and exit causes late AI answers to be dropped.
 * The AI may answer before its request returns, so the turn must be settled before asking.
 */
#include "match/match_session.h"

#include <cstdio>

#include "engine/engine_log.h"
#include "match/time_text.h"
#include "persistence/store_keys.h"

namespace gomoku {

namespace {
// Forbidden marks are shown once the record holds more than this many moves.
constexpr int kForbidMarksAfterMoves = 4;
}  // namespace

MatchSession::MatchSession(GameInfo& engine, GameData& data, GameSave& save, MatchView& view,
                           MatchAi* ai)
    : engine_(engine), data_(data), save_(save), view_(view), ai_(ai) {}

// The answer callback handed to the AI captures this session, so a request still being worked on
// must not outlive it.
MatchSession::~MatchSession() { CancelAi(); }

bool MatchSession::IsOnline() const {
  return data_.nGameMode == kModeOnlineRandom || data_.nGameMode == kModeFriendRoom;
}

bool MatchSession::PlaysAgainstAi() const {
  return data_.m_nGameState == kStatePlayingAI || (IsOnline() && m_bIsNetUseAI);
}

// ---------------------------------------------------------------------------
// Start

void MatchSession::initForGameType() {
  engine_.clearChessBoard();
  view_.ClearStones();
  switch (data_.nGameMode) {
    case kModeAI:
      view_.ShowColourChooser(true);
      // The forbidden-move choice is offered at the search levels, the same ones at which
      // sureChessOnBoard judges forbidden moves against the AI.
      view_.ShowForbidChooser(IsSearchLevel(data_.m_nAILevel));
      break;
    case kModeTwoPlayers: view_.ShowForbidChooser(true); break;
    case kModeChallenge:
      // The layout state makes AcceptsTap refuse taps until the stage's stones are down.
      data_.m_nGameState = kStateLayout;
      engine_.SetForbid(false);  // until the match start reads the saved setting
      break;
    default: break;
  }
}

void MatchSession::initForGameStart(bool bIsFirst) {
  // 1. A fresh engine position, record and boards.
  delays_.StopAll();
  CancelAi();
  // Answers to requests of the previous match carry the old number and fail their check, even when
  // they arrive after the cancel.
  ++m_nMatchGeneration;
  save_.g_bIsPlayerExit = false;
  view_.ClearStones();
  view_.HidePendingStone();
  view_.HideConfirmButtons();
  view_.HideLastMoveFlag();
  m_vecForbidMarks.clear();
  view_.ShowForbiddenMarks(m_vecForbidMarks);
  engine_.initGameInfo(save_.ISForbid.Get() == 1);
  data_.InitGameInfoSave();
  if (data_.nGameMode == kModeAI) {
    save_.Store().SetInt(keys::kVsAiLevel, data_.m_nAILevel);
    save_.Store().SetInt(keys::kVsAiForbid, engine_.IsForbid() ? 1 : 0);
    save_.Store().SetInt(keys::kVsAiColor, 0);
  }
  engine_.XlReset();
  bGameOver = false;
  // A value of -1 means that no point is pending; sureChessOnBoard returns at once on it.
  m_nWillChessPt = -1;
  m_bPendingShown = false;
  m_nGameTime = 0;
  m_bIsForbidPrompt = save_.ISShowForbid.Get() == 1;
  view_.ShowForbidChoice(engine_.IsForbid());

  // 2. Colour and turn markers.
  m_bIsFirst = bIsFirst;
  view_.ShowColourBadges(m_bIsFirst);

  // 3. Per mode.
  switch (data_.nGameMode) {
    case kModeTwoPlayers:
      // Both sides play on the same screen, so this flag stays true in this mode and
      // sureChessOnBoard does not flip it.
      m_bIsMyTurn = true;
      view_.ShowSideToMove(Black);
      view_.ShowPlayTime(std::string(kTextPlayTime) + switchSecondForShow(0, true));
      StartPlayClock();
      break;
    case kModeChallenge:
      LayOutChallenge();
      m_bIsMyTurn = true;
      view_.ShowPlayTime(std::string(kTextPlayTime) + switchSecondForShow(0, true));
      StartPlayClock();
      break;
    case kModeOnlineRandom:
      m_bIsMyTurn = false;
      view_.ShowBanner(kTextGameStart);
      delays_.Timeout(kBannerMs, [this] { view_.HideBanner(); });
      // With the computer standing in for the online opponent, it has to open when the local
      // player is second.
      if (m_bIsNetUseAI && !m_bIsFirst) RequestAiMove(kOnlineAiDelayMs);
      break;
    case kModeFriendRoom:
      m_bIsMyTurn = false;
      view_.ShowGameCounter("第" + std::to_string(m_nRoundIndex) + "局，共" +
                            std::to_string(m_nRoundTotal) + "局");
      break;
    default:  // against the AI
      // Set before the request below: with no delay the request is made immediately, and it asks
      // nothing while the flag says it is the player's turn.
      m_bIsMyTurn = m_bIsFirst;
      StartPlayClock();
      if (!m_bIsFirst) RequestAiMove(0);
      break;
  }
  // Shown after the request because the AI may already have answered, in which case the flag is no
  // longer what it was above.
  if (data_.nGameMode != kModeTwoPlayers) view_.ShowTurn(m_bIsMyTurn);
}

// Plays the stage's opening through the ordinary move path. The layout state makes the stones go
// down without confirmation, judging or an AI request. The board must be empty and bGameOver false
// beforehand, since showChessOnBoard otherwise skips points.
void MatchSession::LayOutChallenge() {
  const int before = data_.m_nGameState;
  data_.m_nGameState = kStateLayout;
  data_.m_bIsEndingGame = true;
  for (int p : m_vecEndGameInit) showChessOnBoard(POSX(p), POSY(p), true);
  data_.m_bIsEndingGame = false;
  // Counted from the record and not from the list, because points off the board or already
  // occupied are skipped. Undo uses this count as its floor.
  m_nEndGameInitCount = engine_.Record().num;
  // Returning to the layout state would leave taps refused, so a stage that began in it takes the
  // last state instead.
  data_.m_nGameState = before == kStateLayout ? data_.m_nLastState : before;
}

// ---------------------------------------------------------------------------
// Choices

void MatchSession::selectBlackCallBack() {
  // Already Black on an empty board: nothing to change.
  if (m_bIsFirst && engine_.Record().num == 0) return;
  ChooseColour(true);
}

void MatchSession::selectWhiteCallBack() {
  // Already White with at most the AI's opening on the board: nothing to change.
  if (!m_bIsFirst && engine_.Record().num <= 1) return;
  ChooseColour(false);
}

void MatchSession::ChooseColour(bool black) {
  if (RestartRefusedWhileAiThinks()) {
    view_.ShowMessage(kTextRestartRefused);
    return;
  }
  // restartGame reads m_bIsFirst to decide who opens, so the new colour must be in place before it
  // runs.
  m_bIsFirst = black;
  m_bIsMyTurn = black;
  data_.m_nGameState = kStateColourChosen;
  restartGame();
  view_.ShowColourBadges(black);
}

void MatchSession::ForbidOnCallBack() {
  // The saved value is what the next initForGameStart reads; the engine's flag below makes the
  // choice count in the current match.
  save_.ISForbid = 1;
  engine_.SetForbid(true);
  view_.ShowForbidChoice(true);
  RefreshForbiddenMarks();
}

void MatchSession::ForbidOffCallBack() {
  save_.ISForbid = 0;
  engine_.SetForbid(false);
  view_.ShowForbidChoice(false);
  RefreshForbiddenMarks();
}

// ---------------------------------------------------------------------------
// Moves

bool MatchSession::AcceptsTap() const {
  if (bGameOver) return false;
  // Neither the turn flag nor the game state holds back a tap when two players share the board;
  // only the end of the match does.
  if (data_.nGameMode == kModeTwoPlayers) return true;
  const int state = data_.m_nGameState;
  return m_bIsMyTurn && state != kStateLayout && state != kStateBlocked &&
         state != kStateRebuilding;
}

void MatchSession::OnBoardTap(int x, int y) {
  if (AcceptsTap()) showChessOnBoard(x, y, false);
}

void MatchSession::showChessOnBoard(int x, int y, bool bIsRivalChess) {
  // 1. Only points of the board, only empty ones, only while the match is on.
  if (x < 0 || x >= BW || y < 0 || y >= BW) {
    EngineLog("It's error!");
    return;
  }
  const int p = MAKEPOS(x, y);
  if (engine_.MapCell(p) != EmptyPoint || bGameOver || engine_.Record().num >= kBoardPoints) return;

  // 2. The pending stone.
  const int colour = MoverColour();
  m_bPendingShown = true;
  view_.ShowPendingStone(p, colour, engine_.Record().num + 1);
  // sureChessOnBoard takes its point from here, so this is set before it is called. Until the move
  // is confirmed the record is unchanged, and another tap simply replaces the pending point.
  m_nWillChessPt = p;

  // 3. Place at once, or wait for the confirm button.
  const int state = data_.m_nGameState;
  // The confirm button is for the local player's own moves. Opponent moves, laid-out stones and
  // rebuilt positions have nobody to press it and go straight down.
  if (save_.ISMakeSure.Get() != 1 || bIsRivalChess || state == kStateLayout ||
      state == kStateRebuilding) {
    sureChessOnBoard(bIsRivalChess);
  } else {
    view_.ShowConfirmButton(p, colour);
  }
}

void MatchSession::sureChessInCallBack() {
  // A press that comes with no pending point or after the end of the match is ignored.
  if (m_nWillChessPt < 0 || bGameOver) return;
  if (engine_.MapCell(m_nWillChessPt) != EmptyPoint) return;
  sureChessOnBoard(false);
}

// Turns the pending point into a recorded stone and carries out what follows from it. State,
// colour and number are taken before the steps that change the state or lengthen the record, so
// later steps still describe this move.
void MatchSession::sureChessOnBoard(bool bIsRivalChess) {
  const int p = m_nWillChessPt;
  if (p < 0 || bGameOver) return;
  const int state = data_.m_nGameState;
  const int colour = MoverColour();

  // 1. Online, a local move only on the local player's turn.
  if (IsOnline() && !bIsRivalChess && !m_bIsMyTurn && state != kStateRebuilding) {
    return;
  }

  // 2. The turn passes.
  if (data_.nGameMode != kModeTwoPlayers && state > 0) {
    m_bIsMyTurn = !m_bIsMyTurn;
    view_.ShowTurn(m_bIsMyTurn);
  }

  // 3. The quick board and the sound.
  data_.nLastStep = p;
  engine_.chess_down(POSX(p), POSY(p));
  view_.PlayPlaceSound();

  // 4. The choosers close once play has begun.
  const int number = engine_.Record().num + 1;
  // The record does not hold this stone yet, so a count of 0 means the opening move. The AI's
  // opening therefore closes the choosers too, while its later replies leave them as they are.
  if (data_.nGameMode == kModeAI && (engine_.Record().num == 0 || !bIsRivalChess)) {
    view_.SetColourChoosersEnabled(false);
    if (IsSearchLevel(data_.m_nAILevel)) view_.SetForbidChoosersEnabled(false);
  } else if (data_.nGameMode == kModeTwoPlayers) {
    view_.SetForbidChoosersEnabled(false);
  }

  // 5. Marks and buttons of the pending move.
  view_.ClearAnswerMark(p);
  view_.HideConfirmButtons();
  view_.HidePendingStone();
  m_bPendingShown = false;

  // 6. Into the record.
  engine_.AppendMove(p);
  view_.StonePlaced(p, colour, number);

  // 7, 8. Judge the move; a full board without a five is a draw.
  if (IsOnline() && !bIsRivalChess && state != kStateRebuilding && m_fnSendMove)
    m_fnSendMove(POSX(p), POSY(p));
  int verdict = kJudgeNone;
  if (state != kStateLayout && state != kStateRebuilding) {
    verdict = engine_.XlCheckLastMove(engine_.Record());
    if (verdict == kJudgeForbidden) {
      const bool judged = data_.nGameMode == kModeTwoPlayers ||
                          (data_.nGameMode == kModeAI && IsSearchLevel(data_.m_nAILevel));
      if (judged) {
        engine_.SetPutForbid(colour == Black);
        view_.ShowMessage(kTextForbiddenMove);  // the result alone does not say why
        EndWithResult(kResultForbidden, kForbiddenResultDelayMs);
      } else {
        // Where forbidden moves are not judged the verdict is dropped, so the state step below
        // treats this as an ordinary move and play goes on.
        verdict = kJudgeNone;
      }
    } else if (verdict == kJudgeFive) {
      int winner;
      if (data_.nGameMode == kModeTwoPlayers) {
        // The record now includes this stone, and Black plays the odd ones. A five completed by
        // stone 9 gives 9 & 1 = 1, so a win means Black here; one completed by stone 10 is White's
        // and counts as a loss.
        winner = (engine_.Record().num & 1) ? kResultWin : kResultLoss;
      } else {
        winner = bIsRivalChess ? kResultLoss : kResultWin;
      }
      if (data_.nGameMode == kModeChallenge && winner == kResultWin)
        save_.m_bNeedRefreshStageInfo = true;
      view_.BlinkFive(FiveThrough(p));
      if (IsOnline() && !m_bIsNetUseAI) {
        // Setting the flag now stops further moves while the result is awaited.
        bGameOver = true;  // the room's settlement brings the result
      } else {
        EndWithResult(winner, kFiveResultDelayMs);
      }
    }
  }
  // bGameOver is tested first so that a five or a judged forbidden move on the last free point
  // keeps its own result instead of becoming a draw.
  if (!bGameOver && engine_.Record().num >= kBoardPoints) {
    bGameOver = true;
    CancelAi();
    if (!IsOnline()) {
      delays_.Stop(m_hPlayClock);
      data_.nIsWinner = kResultDraw;
      delayShowResult();
    }
  } else if (!bGameOver && verdict == kJudgeNone && state != kStateLayout &&
             state != kStateRebuilding) {
    data_.m_nGameState = data_.m_nLastState;
  }

  // 9. The last-move flag, tinted with the opposite colour.
  m_nWillChessPt = -1;
  view_.ShowLastMoveFlag(p, OPP(colour));
  view_.RecolourStepNumbers();

  // 10. Two players: the badge of the side to move.
  if (data_.nGameMode == kModeTwoPlayers) view_.ShowSideToMove(getSIDE(engine_.Record().num));

  // 11. The AI's turn.
  if (bGameOver || data_.m_nGameState == kStateLayout) return;
  if (PlaysAgainstAi() && !m_bIsMyTurn) {
    RefreshForbiddenMarks();
    // This test only picks the delay. RequestAiMove repeats it to choose between a quick move and
    // a search, so the two conditions have to stay alike.
    if (!IsSearchLevel(data_.m_nAILevel) || engine_.Record().num > kQuickAiAfterMoves) {
      RequestAiMove(IsOnline() ? kOnlineAiDelayMs : kQuickAiDelayMs);
    } else {
      RequestAiMove(kSearchAiDelayMs);
    }
  } else if (engine_.IsForbid()) {
    RefreshForbiddenMarks();
  }
}

// Returns the points of the first line through p that holds five or more connected stones of its
// colour, in rising order, or an empty list. The stone must already be on the map, because its
// colour is read from there.
std::vector<int> MatchSession::FiveThrough(int p) const {
  const int colour = engine_.MapCell(p);
  for (int line = 0; line < 4; ++line) {
    const int step = _PLUS[line];
    // s and e move outwards from p. The line's limit is compared before the next cell is read, so
    // the walk never runs past the end of the line.
    int s = p, e = p;
    while (s != p - engine_.LineBegin(line, p) && engine_.MapCell(s - step) == colour) s -= step;
    while (e != p + engine_.LineEnd(line, p) && engine_.MapCell(e + step) == colour) e += step;
    // With two equal stones on either side of p, e - s is 4 * step, which gives 4 + 1 = 5 points.
    // Longer runs are returned whole.
    if ((e - s) / step + 1 >= 5) {
      std::vector<int> points;
      for (int q = s; q <= e; q += step) points.push_back(q);
      return points;
    }
  }
  return {};
}

void MatchSession::EndWithResult(int nIsWinner, int delayMs) {
  // Set at once and not when the results open, so taps and AI answers are refused during the
  // delay.
  bGameOver = true;
  CancelAi();
  delays_.Stop(m_hPlayClock);
  data_.nIsWinner = nIsWinner;
  // This timer belongs to the shared delays, so restarting or leaving before it fires stops it and
  // no result opens over the next match.
  delays_.Timeout(delayMs, [this] { delayShowResult(); });
}

void MatchSession::delayShowResult() {
  data_.m_nGameState = kStateOver;
  view_.OpenResults(data_.nIsWinner);
}

// ---------------------------------------------------------------------------
// The AI

void MatchSession::RequestAiMove(int delayMs) {
  // Without an AI, or after the end, nothing is scheduled and the pending flag stays as it was.
  if (!ai_ || bGameOver) return;
  const MatchAi::Kind kind =
      (!IsSearchLevel(data_.m_nAILevel) || engine_.Record().num > kQuickAiAfterMoves)
          ? MatchAi::Kind::kQuick
          : MatchAi::Kind::kSearch;
  // Raised when the request is scheduled, not when the AI is asked, so an undo is refused during
  // the delay as well. It must precede ask(), whose answer may arrive before it returns.
  m_bAiPending = true;
  // Copied into both callbacks, which compare it with the current number to tell whether they
  // still belong to this match.
  const unsigned generation = m_nMatchGeneration;
  auto ask = [this, kind, generation] {
    // A request whose turn has passed (the opponent's move came another way)
    // asks nothing.
    if (generation != m_nMatchGeneration || bGameOver || m_bIsMyTurn) return;
    ai_->RequestMove(kind, [this, generation](int x, int y) {
      // The pending flag catches what the number cannot: a request cancelled within the same
      // match, for instance when the board has filled up.
      if (generation != m_nMatchGeneration || !m_bAiPending) return;
      // Lowered before the stone is placed, because that move can end the match or schedule a new
      // request, and both use this flag.
      m_bAiPending = false;
      if (bGameOver || m_bIsMyTurn) return;
      showChessOnBoard(x, y, true);
    });
  };
  if (delayMs <= 0) {
    ask();
  } else {
    delays_.Timeout(delayMs, ask);
  }
}

void MatchSession::CancelAi() {
  // The AI is told only when a request is pending. Lowering the flag afterwards makes an answer
  // that still arrives fail its check.
  if (m_bAiPending && ai_) ai_->Cancel();
  m_bAiPending = false;
}

// ---------------------------------------------------------------------------
// Clocks and marks

void MatchSession::StartPlayClock() {
  // The old interval is stopped first; two running together would count every second twice.
  delays_.Stop(m_hPlayClock);
  m_hPlayClock = delays_.Interval(1000, [this] { PlayClockTick(); });
}

bool MatchSession::PlayClockShown() const {
  return data_.m_nGameState == kStatePlayingTwo || data_.nGameMode == kModeChallenge;
}

void MatchSession::PlayClockTick() {
  ++m_nGameTime;
  if (PlayClockShown())
    view_.ShowPlayTime(std::string(kTextPlayTime) + switchSecondForShow(m_nGameTime, true));
}

void MatchSession::RefreshForbiddenMarks() {
  // The list is rebuilt from nothing. When a condition below fails, the empty list still goes to
  // the view and removes the marks shown before.
  m_vecForbidMarks.clear();
  const bool shownMode = data_.nGameMode == kModeTwoPlayers ||
                         (data_.nGameMode == kModeAI && IsSearchLevel(data_.m_nAILevel));
  // With the limit at 4, marks can first appear when the record holds five stones. Loading the
  // position comes last, so it is attempted only when the other conditions hold.
  if (engine_.IsForbid() && shownMode && save_.ISShowForbid.Get() == 1 &&
      engine_.Record().num > kForbidMarksAfterMoves && engine_.XlLoadPosFormat(engine_.Record())) {
    for (int y = 0; y < BW; ++y) {
      for (int x = 0; x < BW; ++x) {
        const int p = MAKEPOS(x, y);
        if (engine_.MapCell(p) == EmptyPoint && engine_.XlIsF(p)) {
          m_vecForbidMarks.push_back(p);
          EngineLog("forbid point is x = " + std::to_string(x) + ", y = " + std::to_string(y));
        }
      }
    }
  }
  view_.ShowForbiddenMarks(m_vecForbidMarks);
}

// ---------------------------------------------------------------------------
// Undo

void MatchSession::RemoveLastMoves(int count) {
  // An empty record ends the loop early, so a count larger than the number of moves just removes
  // those there are.
  for (int i = 0; i < count && engine_.Record().num > 0; ++i) {
    const int p = engine_.TakeBackMove();
    view_.StoneRemoved(p);
  }
}

void MatchSession::moveBackCallBack() {
  const int num = engine_.Record().num;
  const bool aiOrChallenge = data_.nGameMode == kModeAI || data_.nGameMode == kModeChallenge;
  // 1. Something to undo, on the player's own turn.
  if (num == 0 || bGameOver) return;
  // An undo here takes back a pair of moves, so it needs two on the record and no AI reply under
  // way.
  if (aiOrChallenge && (num < 2 || !m_bIsMyTurn || m_bAiPending)) return;
  // The stage's own stones cannot be taken back. With 6 laid out, an undo at 8 stones leaves 6 and
  // is allowed; at 7 it would leave 5 and is refused.
  if (data_.nGameMode == kModeChallenge && num - 2 < m_nEndGameInitCount) return;

  // 2. Against the AI an undo costs a credit.
  if (aiOrChallenge) {
    // Without credits the undo is not carried out. A completed video adds one credit, and the
    // player has to ask for the undo again.
    if (save_.myMoveBack.Get() <= 0) {
      view_.AskConfirm(kTextUndoVideo,
                       [this] { view_.StartRewardedVideo([this] { save_.myMoveBack += 1; }); });
      return;
    }
    // Charged only after the refusals above, so a refused undo costs nothing.
    save_.myMoveBack -= 1;
  }

  // 3. The AI's reply and the player's move, or one move.
  view_.HidePendingStone();
  view_.HideConfirmButtons();
  m_nWillChessPt = -1;
  RemoveLastMoves(aiOrChallenge ? 2 : 1);
  if (data_.nGameMode == kModeTwoPlayers) view_.ShowSideToMove(getSIDE(engine_.Record().num));

  // 4. Rebuild the rule position and the marks.
  engine_.XlReset();
  if (engine_.Record().num > 0) {
    const int last = engine_.Record().pos[engine_.Record().num - 1];
    data_.nLastStep = last;
    view_.ShowLastMoveFlag(last, OPP(engine_.MapCell(last)));
  } else {
    // PASS stands for having no last move once the record is empty.
    data_.nLastStep = PASS;
    view_.HideLastMoveFlag();
  }
  view_.RecolourStepNumbers();
  if (engine_.IsForbid()) {
    // The verdict is not used, since taking moves back does not end a match here.
    engine_.XlCheckLastMove(engine_.Record());
    RefreshForbiddenMarks();
  }
}

// ---------------------------------------------------------------------------
// Restart

bool MatchSession::RestartRefusedWhileAiThinks() const {
  if (IsOnline() || data_.m_nGameState != kStatePlayingAI || bGameOver) return false;
  const int num = engine_.Record().num;
  // When the player opens, an odd count means the AI is to move: 3 or 5 stones refuse a restart,
  // even counts allow it. A single stone is exempt.
  if (m_bIsFirst) return (num & 1) == 1 && num != 1;
  // When the AI opens, the parity is reversed: 2 or 4 stones refuse, odd counts allow, and an
  // empty board is exempt.
  return (num & 1) == 0 && num != 0;
}

void MatchSession::restartCallBack() { AskRestart(true); }

void MatchSession::AskRestart(bool fromButton) {
  // 1. Not while the AI is thinking.
  if (RestartRefusedWhileAiThinks()) {
    // The restart button is refused silently; other callers get the message.
    if (!fromButton) view_.ShowMessage(kTextRestartRefused);
    return;
  }
  // 2. Ask first when a match is in progress.
  const int num = engine_.Record().num;
  if (data_.nGameMode == kModeTwoPlayers) {
    if (num > 1) {
      view_.AskConfirm(kTextRestartTwoPlayers, [this] { restartGame(); });
    } else {
      restartGame();
    }
    return;
  }
  // A challenge with laid-out stones restarts without asking, as does a match that is over or has
  // fewer than two stones.
  if (num < 2 || bGameOver || (data_.nGameMode == kModeChallenge && m_nEndGameInitCount > 0)) {
    restartGame();
    return;
  }
  view_.AskConfirm(kTextRestartLoses, [this] { restartGame(); });
}

void MatchSession::restartGame() {
  // 3. Everything of the old match goes: its delays, its AI request, its stones.
  delays_.StopAll();
  CancelAi();
  // Raised again here because a restart does not pass through initForGameStart, and an answer
  // meant for the old position must not land on the new board.
  ++m_nMatchGeneration;
  save_.g_bIsPlayerExit = false;
  bGameOver = false;
  data_.m_nGameState = data_.m_nLastState;
  view_.HideConfirmButtons();
  view_.HidePendingStone();
  view_.HideLastMoveFlag();
  m_vecForbidMarks.clear();
  view_.ShowForbiddenMarks(m_vecForbidMarks);
  view_.ClearStones();
  view_.ClearAnswerMarks();
  m_bPendingShown = false;
  m_nWillChessPt = -1;
  engine_.XlReset();
  engine_.SetPutForbid(false);
  m_nGameTime = 0;
  // The clock shows where it ticks on screen; against the computer it counts
  // unseen, and a zero shown there would stay frozen.
  view_.ShowPlayTime(PlayClockShown() ? std::string(kTextPlayTime) + switchSecondForShow(0, true)
                                      : std::string());
  if (data_.nGameMode == kModeTwoPlayers) view_.SetForbidChoosersEnabled(true);
  engine_.init_data();
  if (data_.nGameMode == kModeAI) {
    view_.SetColourChoosersEnabled(true);
    if (IsSearchLevel(data_.m_nAILevel)) view_.SetForbidChoosersEnabled(true);
  }
  if (!IsOnline()) {
    m_bRestartMakeSure = save_.Store().GetInt(keys::kMakeSureDisplay, 0) == 1;
    m_bRestartShowCount = save_.Store().GetInt(keys::kShowCountDisplay, 0) == 1;
    m_bRestartForbidPrompt = save_.Store().GetInt(keys::kForbidPromptDisplay, 0) == 1;
  }
  engine_.clearChessBoard();
  data_.nLastStep = PASS;
  data_.nIsWinner = 0;
  // This has to follow the clearing of the board and of bGameOver, or the stage's stones would be
  // refused as occupied points or as moves after the end.
  if (data_.nGameMode == kModeChallenge) LayOutChallenge();
  if (data_.nGameMode == kModeTwoPlayers) view_.ShowSideToMove(Black);
  StartPlayClock();

  // 4. Who opens, and the badges of the colours (swapped since the last game
  // by the results panel's next game).
  if (data_.nGameMode != kModeTwoPlayers) view_.ShowColourBadges(m_bIsFirst);
  if (m_bIsFirst || data_.nGameMode == kModeTwoPlayers) {
    m_bIsMyTurn = true;
  } else if (!IsOnline()) {
    m_bIsMyTurn = false;
    // The turn flag is already false at this point, as the undelayed request requires. Its answer
    // may place the opening stone before the call returns, so the turn is shown afterwards.
    RequestAiMove(0);
  }
  if (data_.nGameMode != kModeTwoPlayers) view_.ShowTurn(m_bIsMyTurn);
}

// ---------------------------------------------------------------------------
// Leaving and online settings

void MatchSession::goHomeCallBack() {
  save_.g_bIsPlayerExit = true;
  CancelAi();
  // Together with the cancel and the stopped timers, this leaves no callback of the match able to
  // place a stone after the exit.
  ++m_nMatchGeneration;
  delays_.StopAll();
  m_vecEndGameInit.clear();
  data_.m_bIsEndingGame = false;
  // Kept last because closing the screen can destroy the page that owns this session, so no member
  // may be touched afterwards.
  view_.CloseMatchScreen();
}

// Applies settings for the running match without writing them to the save. initForGameStart loads
// the forbidden rule and its prompt from the save again, so values set before it are replaced.
void MatchSession::setGameInfo(bool bCanMoveBack, bool bForbid, bool bShowForbid,
                               int nStepLimitTime) {
  m_bMoveBack = bCanMoveBack;
  engine_.SetForbid(bForbid);
  m_bIsForbidPrompt = bShowForbid;
  m_nStepTimeLimit = nStepLimitTime;
}

}  // namespace gomoku
