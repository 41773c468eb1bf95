/*
 * Turns the argument list into one filled RefereeOptions or one error sentence. ParseArguments
 * walks the list once and hands each value to a small reader, which checks it and, on failure,
 * puts the whole message in *error. Everything is gathered in a local copy that is moved to the
 * caller at the very end, so after help or an error the caller's options are as they were. Checks
 * that depend on several options wait until the walk is over, since options may come in any order.
 */
#include "apps/gomoku-referee/referee_options.h"

#include <cstdint>

#include "brain/protocol.h"
#include "referee/brain_process.h"

namespace gomoku::referee {

// Written by hand: the ranges repeat the limits passed to the readers below, so change both
// together.
const char kUsage[] =
    "usage: gomoku-referee --a \"CMD ARGS\" --b \"CMD ARGS\" [options]\n"
    "  plays brain A against brain B (Gomocup brains) from seeded openings,\n"
    "  each opening twice with the colours swapped, and prints the score\n"
    "options:\n"
    "  --openings N      openings to play, 1..100000 (default 20)\n"
    "  --stones K[..L]   stones per opening, 0..8 (default 2..3)\n"
    "  --near            openings shaped as the standard ones: Black's first on\n"
    "                    the centre, White's touching it, the rest within two\n"
    "                    points of the centre (default: anywhere within three)\n"
    "  --seed S          seed of the openings, 0..4294967295 (default 1)\n"
    "  --turn-ms T       time per move in ms, 1..2147483647 (default 1000)\n"
    "  --match-ms M      time per brain and game in ms, 0 = none (default 0)\n"
    "  --rule R          freestyle, standard or renju (default freestyle)\n"
    "  --jobs N          games played at once, 1..64 (default 1)\n"
    "  --games-log FILE  writes every game's moves to FILE\n"
    "  --verbose         shows the protocol lines and the brains' stderr\n";

namespace {

// Works in 64 bits so that limits such as UINT32_MAX fit. Text that is not a number gets its own
// message; any other result of ParseInt that is not a number shares the out of range message. *out
// is left alone on failure.
bool ReadNumber(const std::string& flag, const std::string& text, int64_t low, int64_t high,
                int64_t* out, std::string* error) {
  int64_t v = 0;
  const Parsed parsed = ParseInt(text, v);
  if (parsed == Parsed::kMalformed) {
    *error = flag + " '" + text + "' is not a whole number";
    return false;
  }
  if (parsed != Parsed::kNumber || v < low || v > high) {
    *error =
        flag + " " + text + " is out of range " + std::to_string(low) + ".." + std::to_string(high);
    return false;
  }
  *out = v;
  return true;
}

// "2..3" splits at the dots into 2 and 3. Without dots, find gives npos, substr keeps the whole
// text, and "4" becomes 4..4. The messages of ReadNumber are dropped for one that shows the full
// form, which also covers a reversed range such as 5..2.
bool ReadStones(const std::string& text, TournamentOptions* t, std::string* error) {
  const size_t dots = text.find("..");
  const std::string lowText = text.substr(0, dots);
  const std::string highText = dots == std::string::npos ? lowText : text.substr(dots + 2);
  int64_t low = 0, high = 0;
  std::string ignored;
  if (!ReadNumber("--stones", lowText, 0, 8, &low, &ignored) ||
      !ReadNumber("--stones", highText, 0, 8, &high, &ignored) || low > high) {
    *error = "--stones '" + text + "' must be K or K..L with 0 <= K <= L <= 8";
    return false;
  }
  t->minStones = static_cast<int>(low);
  t->maxStones = static_cast<int>(high);
  return true;
}

// Compares with RuleName, so the words accepted are exactly the names it gives. A further rule
// must be added to this list and to the message.
bool ReadRule(const std::string& text, Rule* rule, std::string* error) {
  for (const Rule r : {Rule::kFreestyle, Rule::kStandard, Rule::kRenju}) {
    if (text == RuleName(r)) {
      *rule = r;
      return true;
    }
  }
  *error = "--rule '" + text + "' must be freestyle, standard or renju";
  return false;
}

bool ReadBrain(const std::string& flag, const std::string& name, const std::string& command,
               BrainProgram* brain, std::string* error) {
  brain->name = name;
  // SplitCommand leaves its reason in *error; the flag is put in front so the player can tell
  // which of the two commands was bad.
  if (!SplitCommand(command, &brain->argv, error)) {
    *error = flag + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace

Parse ParseArguments(const std::vector<std::string>& args, RefereeOptions* options,
                     std::string* error) {
  RefereeOptions o;
  TournamentOptions& t = o.tournament;
  bool haveA = false, haveB = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes effect when reached: a bad argument before it is reported as an error, one after it is
    // not looked at.
    if (flag == "--help" || flag == "-h") return Parse::kHelp;
    if (flag == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (flag == "--near") {
      t.near = true;
      continue;
    }
    // Catches plain words, single-dash options and a bare "--".
    if (flag.rfind("--", 0) != 0 || flag.size() == 2) {
      *error = "unexpected argument '" + flag + "'";
      return Parse::kError;
    }
    // Checked before the value is taken, so a misspelt option at the end is called unknown instead
    // of lacking a value. An option added here also needs its own branch below, as the last else
    // treats whatever is left as --games-log.
    static const char* const kWithValue[] = {"--a",    "--b",        "--openings", "--stones",
                                             "--seed", "--turn-ms",  "--match-ms", "--rule",
                                             "--jobs", "--games-log"};
    bool known = false;
    for (const char* k : kWithValue) known |= flag == k;
    if (!known) {
      *error = "unknown option '" + flag + "'";
      return Parse::kError;
    }
    if (i + 1 >= args.size()) {
      *error = flag + " needs a value";
      return Parse::kError;
    }
    // Whatever follows is the value, even if it starts with dashes. When an option is repeated,
    // the later value replaces the earlier one.
    const std::string& value = args[++i];
    int64_t v = 0;
    bool ok = true;
    if (flag == "--a") {
      o.commandA = value;
      ok = haveA = ReadBrain(flag, "A", value, &t.a, error);
    } else if (flag == "--b") {
      o.commandB = value;
      ok = haveB = ReadBrain(flag, "B", value, &t.b, error);
    } else if (flag == "--openings") {
      // If this fails, v is still 0 and is stored, but o is then dropped.
      ok = ReadNumber(flag, value, 1, 100000, &v, error);
      t.openings = static_cast<int>(v);
    } else if (flag == "--stones") {
      ok = ReadStones(value, &t, error);
    } else if (flag == "--seed") {
      ok = ReadNumber(flag, value, 0, UINT32_MAX, &v, error);
      t.seed = static_cast<uint32_t>(v);
    } else if (flag == "--turn-ms") {
      ok = ReadNumber(flag, value, 1, INT32_MAX, &t.time.turnMs, error);
    } else if (flag == "--match-ms") {
      ok = ReadNumber(flag, value, 0, INT32_MAX, &t.time.matchMs, error);
    } else if (flag == "--rule") {
      ok = ReadRule(value, &t.rule, error);
    } else if (flag == "--jobs") {
      ok = ReadNumber(flag, value, 1, 64, &v, error);
      t.jobs = static_cast<int>(v);
    } else {
      if (value.empty()) {
        *error = "--games-log needs a file name";
        return Parse::kError;
      }
      o.gamesLog = value;
    }
    if (!ok) return Parse::kError;
  }
  if (!haveA || !haveB) {
    *error = std::string(haveA ? "--b" : "--a") + " is missing: the command that runs brain " +
             (haveA ? "B" : "A");
    return Parse::kError;
  }
  // Set after the walk because --verbose may stand before or after the brains, and before the move
  // because t refers into o.
  t.a.showStderr = t.b.showStderr = o.verbose;
  *options = std::move(o);
  return Parse::kRun;
}

}  // namespace gomoku::referee
