// The preference store on disk: restarts, exact keys, recovery from damage, and
// a disk that refuses to write.
#include "platform/state/PreferenceStore.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "FileSizeLimit.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A store as the game would have it after a start on the same directory.
struct Session {
  // Opening happens in the constructor body, once both members exist, so what the store logs while
  // loading is already there for lines(), warnings() and errors() to return.
  explicit Session(const fs::path& directory) { store.open(directory); }
  std::vector<std::string> lines() const { return log_lines(log); }
  std::vector<std::string> warnings() const { return log_lines(log, LogLevel::Warning); }
  std::vector<std::string> errors() const { return log_lines(log, LogLevel::Error); }
  // Must stay declared above the store. Members are built in order and destroyed in reverse, so
  // the log exists when the store is handed it and is still there when the store goes.
  Log log;
  PreferenceStore store{log};
};

// GoogleTest builds a new fixture for each test, so each starts with its own dir. Tests that loop
// over cases make a ScratchDirectory per pass instead, because dir lasts for the whole test.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path prefs() const { return dir / "prefs.json"; }
  fs::path backup() const { return dir / "prefs.json.bak"; }
  // Two commits, so that the file holds `newer` and the backup `older`.
  void save_twice(std::int32_t older, std::int32_t newer) {
    // After save_twice(1, 2) prefs.json holds 2 and prefs.json.bak holds 1, so the value a later
    // session reads tells which of the two files it came from.
    Session s(dir.path());
    s.store.set_int("chairs", older);
    ASSERT_TRUE(s.store.commit());
    s.store.set_int("chairs", newer);
    ASSERT_TRUE(s.store.commit());
  }
  ScratchDirectory dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
  {
    Session first(dir.path());
    EXPECT_EQ(first.store.file(), prefs());
    first.store.set_int("best_score", 420);
    first.store.set_int("tutorial_done", 1);
    ASSERT_TRUE(first.store.commit());
    // Only best_score changes before the second commit. tutorial_done must still be there after
    // the restart, so a commit has to write the whole set of values and not just the latest
    // change.
    first.store.set_int("best_score", 510);
    ASSERT_TRUE(first.store.commit());
  }
  Session second(dir.path());
  EXPECT_EQ(second.store.get_int("best_score"), 510);
  EXPECT_EQ(second.store.get_int("tutorial_done"), 1);
  // Loading is not a change: a store that has just read good files has nothing to save.
  EXPECT_FALSE(second.store.dirty());
  EXPECT_THAT(second.warnings(), IsEmpty());
  EXPECT_THAT(second.errors(), IsEmpty());
}

TEST_F(PreferenceStoreTest, TheEngineSavesAtTheEndOfAFrameThatChangedAValue) {
  {
    EngineSetup setup;
    setup.data_dir = dir.path();
    Engine engine(std::move(setup));
    engine.prefs().set_int("coins", 35);
    engine.step(1.0 / 60);
    EXPECT_FALSE(engine.prefs().dirty());
    // A second store reads the directory while the engine is still alive, so the 35 it finds
    // cannot have been written by the engine's destructor.
    Session meanwhile(dir.path());
    EXPECT_EQ(meanwhile.store.get_int("coins"), 35) << "written by the frame, not only at shutdown";
  }
  EngineSetup setup;
  setup.data_dir = dir.path();
  Engine restarted(std::move(setup));
  EXPECT_EQ(restarted.prefs().get_int("coins"), 35);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndCaseSensitive) {
  // Each key has its own value, so two keys taken for one another show up as a wrong number. The
  // NUL key is built with an explicit length of 8, since a plain literal would end at the zero
  // byte. The last key would add an entry named forged if its quotes were written unescaped.
  const std::vector<std::pair<std::string, std::int32_t>> entries = {
      {"score", 1},
      {"Score", 2},
      {"score ", 3},
      {"", 4},
      {"level=3", 5},
      {"say \"hi\"", 6},
      {"two\nlines", 7},
      {"\xE2\x9C\x82 ciseaux \xC3\xA0 gauche", 8},
      {std::string("nul\0byte", 8), 9},
      {"score.high", std::numeric_limits<std::int32_t>::min()},
      {"}, \"forged\": 1, {", std::numeric_limits<std::int32_t>::max()},
  };
  {
    Session s(dir.path());
    for (const auto& [key, value] : entries) s.store.set_int(key, value);
    ASSERT_TRUE(s.store.commit());
  }
  Session reopened(dir.path());
  // The count catches what the loop below cannot: extra entries made out of a badly escaped key.
  EXPECT_EQ(reopened.store.values().size(), entries.size());
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(reopened.store.has_key(key)) << quoted_key(key);
    // No entry holds -1, so a key that was lost cannot pass by returning the fallback.
    EXPECT_EQ(reopened.store.get_int(key, -1), value) << quoted_key(key);
  }
  // Each of these would be found after a particular slip: SCORE if case were ignored, nul if a key
  // were cut at its zero byte, level if it were split at the equals sign, forged if quotes were
  // not escaped.
  for (std::string_view missing : {"SCORE", "score\n", "nul", "forged", "level"}) {
    EXPECT_FALSE(reopened.store.has_key(missing)) << quoted_key(missing);
    EXPECT_EQ(reopened.store.get_int(missing, -99), -99) << quoted_key(missing);
  }
}

TEST_F(PreferenceStoreTest, OnlyARealChangeMakesTheStoreDirty) {
  Session s(dir.path());
  EXPECT_FALSE(s.store.dirty());
  // Reading with a fallback must not insert the key, which the has_key check on the next line
  // confirms.
  EXPECT_EQ(s.store.get_int("volume", 7), 7);
  EXPECT_FALSE(s.store.has_key("volume"));
  s.store.set_int("volume", 0);
  EXPECT_TRUE(s.store.dirty()) << "a new key is a change even when it holds the default";
  EXPECT_TRUE(s.store.has_key("volume"));
  EXPECT_EQ(s.store.get_int("volume", 7), 0);
  ASSERT_TRUE(s.store.commit());
  EXPECT_FALSE(s.store.dirty());

  s.store.set_int("volume", 0);
  EXPECT_FALSE(s.store.dirty()) << "the value already stored";
  // The file is removed so that a write would show: had the commit saved anything, prefs.json
  // would be back.
  fs::remove(prefs());
  EXPECT_TRUE(s.store.commit());
  EXPECT_FALSE(fs::exists(prefs())) << "a commit with nothing changed writes nothing";

  s.store.set_int("volume", 5);
  EXPECT_TRUE(s.store.dirty());
  ASSERT_TRUE(s.store.commit());
  EXPECT_EQ(Session(dir.path()).store.get_int("volume"), 5);
}

TEST_F(PreferenceStoreTest, WithoutADirectoryTheStoreLivesInMemory) {
  Log log;
  PreferenceStore store(log);
  store.set_int("a", 1);
  EXPECT_TRUE(store.dirty());
  // With no open() call there is nowhere to write, yet commit() reports success and clears the
  // dirty flag, so callers need no special case for a store in memory.
  EXPECT_TRUE(store.commit());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.get_int("a"), 1);
  EXPECT_TRUE(store.file().empty());
  EXPECT_TRUE(store.backup_file().empty());
}

TEST_F(PreferenceStoreTest, AKeyThatIsNotUtf8IsRefusedWithAnError) {
  Session s(dir.path());
  s.store.set_int("good", 1);
  // The bytes FF and FE never occur in UTF-8. set_int has no result to check here, so the refusal
  // shows only in the error log and in the key being absent.
  s.store.set_int("bad \xFF\xFE", 2);
  EXPECT_FALSE(s.store.has_key("bad \xFF\xFE"));
  EXPECT_THAT(s.errors(), ElementsAre(HasSubstr("not valid UTF-8")));
  ASSERT_TRUE(s.store.commit()) << "the refused key must not break saving the others";
  EXPECT_EQ(Session(dir.path()).store.values(), (PreferenceValues{{"good", 1}}));
}

TEST_F(PreferenceStoreTest, AFirstRunCreatesTheDirectoryAndWarnsOfNothing) {
  const fs::path nested = dir / "a" / "b" / "data";
  Session s(nested);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_THAT(s.store.values(), IsEmpty());
  EXPECT_FALSE(s.store.dirty());
  // Neither a file nor a backup is the normal state of a first run and is passed over in silence.
  // A backup without its file is different and does warn, as ABackupWithoutItsFileIsRestored
  // checks.
  EXPECT_THAT(s.lines(), IsEmpty());
  s.store.set_int("x", 1);
  EXPECT_TRUE(s.store.commit());
  EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

TEST_F(PreferenceStoreTest, EachCommitKeepsThePreviousFileAsTheBackup) {
  Session s(dir.path());
  // The commits leave 10, then 20 with 10 as backup, then 30 with 20 as backup. Only one earlier
  // generation is kept, so 10 is gone.
  for (std::int32_t value : {10, 20, 30}) {
    s.store.set_int("chairs", value);
    ASSERT_TRUE(s.store.commit());
  }
  // The bytes are decoded directly instead of through a new Session, because opening a store can
  // set files aside or fall back to the backup and so hide what is on disk.
  EXPECT_EQ(decode_preferences(read_bytes(prefs())).values.at("chairs"), 30);
  EXPECT_EQ(decode_preferences(read_bytes(backup())).values.at("chairs"), 20);
}

TEST_F(PreferenceStoreTest, StrayFilesOfAKilledCommitAreRemovedQuietly) {
  save_twice(1, 2);
  write_bytes(dir / "prefs.json.tmp", "barber-prefs 1 999 0000");
  // This leftover is a complete, well-formed file. The store must still delete it and not adopt
  // its 77, because a staged file does not count as saved until it has its final name.
  write_bytes(dir / "prefs.json.bak.tmp", encode_preferences({{"chairs", 77}}));
  Session s(dir.path());
  EXPECT_EQ(s.store.get_int("chairs"), 2);
  EXPECT_THAT(s.lines(), IsEmpty());
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bak.tmp"));
}

// One way to spoil a saved file: name labels the case in failure output, apply changes the file at
// the given path, and described_as is text that the store's warning must contain.
struct Damage {
  std::string name;
  std::function<void(const fs::path&)> apply;
  std::string described_as;
};

// Each apply expects an existing regular file at the path, since several of them shrink, edit or
// remove it. A new case also needs the exact reason the store gives, as the test matches on it.
std::vector<Damage> damages() {
  return {
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "truncated"},
      {"garbage",
       [](const fs::path& f) {
         // The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string junk(300, '\0');
         for (char& c : junk) c = static_cast<char>(random());
         write_bytes(f, junk);
       },
       "not a preferences file"},
      {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, "empty"},
      {"a flipped bit",
       [](const fs::path& f) {
         std::string bytes = read_bytes(f);
         // One bit changes in the fourth byte from the end and the length stays the same, so a
         // length check cannot notice it and the checksum has to.
         bytes[bytes.size() - 4] ^= 0x04;
         write_bytes(f, bytes);
       },
       "checksum mismatch"},
      {"a directory in its place",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       "a directory, not a file"},
      // Opening a FIFO for reading waits for a writer: start-up would block for ever.
      {"a FIFO in its place",
       [](const fs::path& f) {
         // mkfifo fails when the name already exists, so the regular file has to go first.
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       "a FIFO, not a file"},
      {"a value of the wrong type under a good checksum",
       [](const fs::path& f) { write_bytes(f, frame_preference_body(R"({"chairs": "4", "towels": 9})")); },
       "the value of \"chairs\" is not a 32-bit integer"},
      {"a number out of range under a good checksum",
       [](const fs::path& f) { write_bytes(f, frame_preference_body(R"({"chairs": 1e300, "towels": 9})")); },
       "the value of \"chairs\" is not a 32-bit integer"},
  };
}

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideAndTheBackupUsed) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    ScratchDirectory fresh;
    const fs::path file = fresh / "prefs.json";
    {
      Session s(fresh.path());
      s.store.set_int("chairs", 3);
      s.store.set_int("towels", 9);
      ASSERT_TRUE(s.store.commit());
      // The backup now holds chairs 3 and the file chairs 4, with towels 9 in both. Finding 3
      // after the damage therefore proves that the values came from the backup.
      s.store.set_int("chairs", 4);
      ASSERT_TRUE(s.store.commit());
    }
    damage.apply(file);
    // Taken before the store opens, because opening moves the file away. Only a regular file is
    // read: a directory has no bytes to compare, and reading the FIFO would block this test.
    const bool was_file = fs::is_regular_file(file);
    const std::string damaged_bytes = was_file ? read_bytes(file) : "";

    Session recovered(fresh.path());
    EXPECT_EQ(recovered.store.values(), (PreferenceValues{{"chairs", 3}, {"towels", 9}}));
    // ElementsAre demands exactly these two warnings in this order: first why the file was
    // rejected and where it went, then what replaced it.
    EXPECT_THAT(recovered.warnings(),
                ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr(damage.described_as),
                                  HasSubstr("set aside as " + file.string() + ".damaged-1")),
                            HasSubstr("restored 2 preferences from the backup")));
    EXPECT_THAT(recovered.errors(), IsEmpty());
    const fs::path aside = fresh / "prefs.json.damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    if (was_file) {
      EXPECT_EQ(read_bytes(aside), damaged_bytes) << "kept as it was, for a person to look at";
    }
    // The damaged file is moved, not copied, and opening writes no replacement. Until the commit
    // below, the restored values are on disk only in the backup, which is why the store must come
    // up dirty.
    EXPECT_FALSE(fs::exists(file));

    EXPECT_TRUE(recovered.store.dirty()) << "the next commit point writes a good file again";
    ASSERT_TRUE(recovered.store.commit());
    Session after(fresh.path());
    EXPECT_EQ(after.store.get_int("chairs"), 3);
    EXPECT_THAT(after.lines(), IsEmpty());
  }
}

TEST_F(PreferenceStoreTest, SettingAsideNeverReplacesAnEarlierDamagedFile) {
  save_twice(1, 2);
  write_bytes(dir / "prefs.json.damaged-1", "first");
  write_bytes(dir / "prefs.json.damaged-3", "third");
  // Numbers 1 and 3 are taken. The first pass gets 2, the lowest free one; the second finds 1, 2
  // and 3 in use and gets 4.
  for (const char* expected : {"prefs.json.damaged-2", "prefs.json.damaged-4"}) {
    // The junk names the place it should end up in, so the content check below also shows that the
    // right pass's file was moved there.
    write_bytes(prefs(), "junk " + std::string(expected));
    Session s(dir.path());
    EXPECT_THAT(s.warnings(), Contains(HasSubstr((dir / expected).string())));
    EXPECT_EQ(read_bytes(dir / expected), "junk " + std::string(expected));
    // Both passes read 1 from the backup that save_twice left. Falling back to it does not use it
    // up.
    EXPECT_EQ(s.store.get_int("chairs"), 1);
  }
  EXPECT_EQ(read_bytes(dir / "prefs.json.damaged-1"), "first");
  EXPECT_EQ(read_bytes(dir / "prefs.json.damaged-3"), "third");
}

TEST_F(PreferenceStoreTest, WithTheBackupDamagedTooTheStoreStartsEmpty) {
  save_twice(1, 2);
  fs::resize_file(prefs(), 10);
  write_bytes(backup(), "\x01\x02\x03");
  Session s(dir.path());
  EXPECT_THAT(s.store.values(), IsEmpty());
  // An empty start is not a change to save, unlike values restored from a backup, which do make
  // the store dirty.
  EXPECT_FALSE(s.store.dirty());
  EXPECT_THAT(s.warnings(),
              ElementsAre(AllOf(HasSubstr(prefs().string()), HasSubstr("truncated")),
                          AllOf(HasSubstr(backup().string()), HasSubstr("not a preferences file"),
                                HasSubstr("starting with empty preferences"))));
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged-1"));
  EXPECT_TRUE(fs::exists(dir / "prefs.json.bak.damaged-1"));
  s.store.set_int("chairs", 5);
  ASSERT_TRUE(s.store.commit());
  EXPECT_EQ(Session(dir.path()).store.get_int("chairs"), 5);
}

TEST_F(PreferenceStoreTest, ABackupWithoutItsFileIsRestored) {
  save_twice(1, 2);
  fs::remove(prefs());
  Session s(dir.path());
  EXPECT_EQ(s.store.get_int("chairs"), 1);
  // Only one warning, since there is no damaged file to set aside. It names the backup, where the
  // restored value came from.
  EXPECT_THAT(s.warnings(), ElementsAre(AllOf(HasSubstr("missing"), HasSubstr(backup().string()))));
}

TEST_F(PreferenceStoreTest, WithoutAGoodBackupTheValuesThatCanBeReadAreKept) {
  // Only chairs is a 32-bit integer. 12.5 has a fraction, Bob is a string, and 4294967296 is 2 to
  // the power 32, above the limit of 2147483647; cut down to 32 bits it would turn into a
  // believable 0.
  const std::string body = R"({"chairs": 4, "price": 12.5, "name": "Bob", "huge": 4294967296})";
  for (const char* backup_state : {"missing", "damaged"}) {
    SCOPED_TRACE(backup_state);
    ScratchDirectory fresh;
    // The body is framed with a good header and checksum, so the file passes those checks and is
    // faulted for its values alone. That is what allows single values to be rescued from it.
    write_bytes(fresh / "prefs.json", frame_preference_body(body));
    if (std::string(backup_state) == "damaged") write_bytes(fresh / "prefs.json.bak", "junk");
    Session s(fresh.path());
    EXPECT_EQ(s.store.values(), (PreferenceValues{{"chairs", 4}}));
    // An ASSERT, because the next checks index into the list. Two warnings are expected in both
    // states: a damaged backup must not add a third.
    ASSERT_EQ(s.warnings().size(), 2u);
    // The rejected keys are listed in alphabetical order, not in the order of the body, where
    // price comes first.
    EXPECT_THAT(s.warnings()[0], AllOf(HasSubstr("the values of \"huge\", \"name\", \"price\" are not"),
                                       HasSubstr("set aside as")));
    EXPECT_THAT(s.warnings()[1], HasSubstr("keeping the 1 preferences that could be read"));
    EXPECT_TRUE(fs::exists(fresh / "prefs.json.damaged-1"));
    EXPECT_TRUE(s.store.dirty()) << "the next commit point writes a good file again";
    ASSERT_TRUE(s.store.commit());
    Session after(fresh.path());
    EXPECT_EQ(after.store.values(), (PreferenceValues{{"chairs", 4}}));
    EXPECT_THAT(after.lines(), IsEmpty());
  }
}

TEST_F(PreferenceStoreTest, ABackupThatIsNotARegularFileIsSetAsideWithoutBlocking) {
  save_twice(1, 2);
  // The main file is cut short so that the store has to turn to the backup and meets the FIFO
  // there. A plain open for reading would wait for a writer and hang the test.
  fs::resize_file(prefs(), 10);
  fs::remove(backup());
  ASSERT_EQ(::mkfifo(backup().c_str(), 0644), 0);
  Session s(dir.path());
  EXPECT_THAT(s.store.values(), IsEmpty());
  EXPECT_THAT(s.warnings(), Contains(AllOf(HasSubstr(backup().string()), HasSubstr("a FIFO, not a file"),
                                           HasSubstr("set aside as"))));
  // symlink_status looks at the name itself, without following a link, so this checks that nothing
  // at all is left under the backup's name.
  EXPECT_FALSE(fs::exists(fs::symlink_status(backup())));
}

// Something a commit cannot remove or replace stands where it writes: the temporary file, the staged
// backup, the backup or the file itself. It is set aside like a damaged file and the save is written.
TEST_F(PreferenceStoreTest, AnObstacleWhereACommitWritesIsSetAsideAndTheSaveWritten) {
  for (const char* blocked : {"prefs.json.tmp", "prefs.json.bak.tmp", "prefs.json.bak", "prefs.json"}) {
    // The obstacle is placed either before the store opens, so that start-up meets it, or after,
    // so that the commit is the first to find it.
    for (const bool at_start : {false, true}) {
      SCOPED_TRACE(std::string(blocked) + (at_start ? " at start-up" : " during the run"));
      ScratchDirectory fresh;
      const fs::path obstacle = fresh / blocked;
      {
        Session s(fresh.path());
        s.store.set_int("chairs", 1);
        ASSERT_TRUE(s.store.commit());
        s.store.set_int("chairs", 2);
        ASSERT_TRUE(s.store.commit());
      }
      if (at_start) {
        if (std::string(blocked) == "prefs.json") continue;  // a damaged file, covered above
        // For the two temporary names there is normally nothing to remove after a finished commit;
        // fs::remove then returns false and does not throw.
        fs::remove(obstacle);
        // The inner folder keeps the obstacle from being empty, so neither a plain remove nor a
        // rename over it can clear it. It also identifies the directory again after it has been
        // set aside.
        fs::create_directories(obstacle / "in the way");
      }
      Session s(fresh.path());
      if (!at_start) {
        fs::remove(obstacle);
        fs::create_directories(obstacle / "in the way");
      }
      s.store.set_int("chairs", 3);
      EXPECT_TRUE(s.store.commit());
      EXPECT_FALSE(s.store.dirty());
      EXPECT_THAT(s.errors(), IsEmpty());
      EXPECT_THAT(s.warnings(), Contains(AllOf(HasSubstr(obstacle.string()),
                                               HasSubstr("set aside as " + obstacle.string()))));
      EXPECT_TRUE(fs::is_directory(fresh / (std::string(blocked) + ".damaged-1") / "in the way"))
          << "kept as it was";
      EXPECT_EQ(decode_preferences(read_bytes(fresh / "prefs.json")).values.at("chairs"), 3);
      const std::int32_t backup_holds =
          decode_preferences(read_bytes(fresh / "prefs.json.bak")).values.at("chairs");
      // Normally the file holding 2 becomes the backup when 3 is saved. When prefs.json itself was
      // replaced by a directory, the 2 is lost and there is no good file to move, so the backup
      // must keep its 1.
      EXPECT_EQ(backup_holds, std::string(blocked) == "prefs.json" ? 1 : 2)
          << "the backup holds the last file that was good on disk";
      Session after(fresh.path());
      EXPECT_EQ(after.store.get_int("chairs"), 3);
      EXPECT_THAT(after.lines(), IsEmpty());
    }
  }
}

// The disk refuses the commit: no file may grow past a few bytes.
TEST_F(PreferenceStoreTest, ARefusedCommitKeepsTheValuesAndTheFileOnDisk) {
  Session s(dir.path());
  s.store.set_int("chairs", 1);
  ASSERT_TRUE(s.store.commit());
  s.store.set_int("chairs", 2);
  {
    // The limit applies to the whole process, so it is confined to this block and lifted before
    // the checks and the retry. Eight bytes are too few even for the key and its value.
    FileSizeLimit full(8);
    EXPECT_FALSE(s.store.commit());
  }
  EXPECT_TRUE(s.store.dirty()) << "the next commit point tries again";
  EXPECT_EQ(s.store.get_int("chairs"), 2);
  // The error names the temporary file: the write fails there, before prefs.json is touched, and
  // so the check below still finds 1 on disk.
  EXPECT_THAT(s.errors(), ElementsAre(AllOf(HasSubstr(s.store.temporary_file().string()),
                                            HasSubstr("File too large"), HasSubstr("stay in memory"))));
  EXPECT_EQ(decode_preferences(read_bytes(prefs())).values.at("chairs"), 1);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
    EXPECT_THAT(entry.path().filename().string(), ::testing::AnyOf("prefs.json", "prefs.json.bak"))
        << "a failed commit cleans up after itself";

  // No set_int comes before this retry. The dirty flag kept from the failure is what makes the
  // commit write the 2, and the old 1 becomes the backup.
  EXPECT_TRUE(s.store.commit());
  EXPECT_FALSE(s.store.dirty());
  EXPECT_EQ(decode_preferences(read_bytes(prefs())).values.at("chairs"), 2);
  EXPECT_EQ(decode_preferences(read_bytes(backup())).values.at("chairs"), 1);
}

TEST_F(PreferenceStoreTest, ARefusedCommitIsReportedOnceUntilTheErrorChangesOrACommitSucceeds) {
  Session s(dir.path());
  std::vector<std::string> told;
  s.store.set_failure_listener([&](const std::string& message) { told.push_back(message); });
  s.store.set_int("chairs", 1);
  ASSERT_TRUE(s.store.commit());

  s.store.set_int("chairs", 2);
  {
    FileSizeLimit full(8);
    // Like a game whose save fails frame after frame: five failed commits, one error in the log.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s.store.commit());
  }
  EXPECT_THAT(s.errors(), ElementsAre(HasSubstr("File too large")));
  // The data directory itself gives way to a file: a different error, reported once.
  ScratchDirectory other;
  // The directory is moved away whole and a regular file takes its path, so the commit now fails
  // at creating the directory, before it gets as far as writing.
  fs::rename(dir.path(), other / "data");
  write_bytes(dir.path(), "a file where the data directory was");
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(s.store.commit());
  EXPECT_THAT(s.errors(), ElementsAre(HasSubstr("File too large"), HasSubstr("cannot create")));
  EXPECT_EQ(told, s.errors()) << "the listener hears what the log says, as often";
  EXPECT_EQ(s.store.failures_reported(), 2);

  fs::remove(dir.path());
  fs::rename(other / "data", dir.path());
  EXPECT_TRUE(s.store.commit());
  // A success that follows reported failures is logged too, so a reader of the log can tell that
  // the trouble is over.
  EXPECT_THAT(s.lines().back(), HasSubstr("saved again"));

  s.store.set_int("chairs", 3);
  {
    FileSizeLimit full(8);
    EXPECT_FALSE(s.store.commit());
    EXPECT_FALSE(s.store.commit());
  }
  // Ten commits have failed by now, 5, 3 and 2, but only three were reported: the first of each
  // run.
  EXPECT_EQ(s.errors().size(), 3u) << "after a success the same error is news again";
  EXPECT_EQ(s.store.failures_reported(), 3);
}

// However the log is set up (shown on the terminal, quiet, switched off), a save that cannot be written is
// said once on standard error: with a full disk the log file may not take the line either.
TEST_F(PreferenceStoreTest, TheEngineSaysARefusedSaveOnTheTerminalWhateverTheLogDoes) {
  struct Case {
    bool terminal;
    bool log_on;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.terminal ? "terminal" : "quiet") + (c.log_on ? ", log on" : ", log off"));
    ScratchDirectory fresh;
    EngineSetup setup;
    setup.data_dir = fresh.path();
    setup.log_to_terminal = c.terminal;
    // The engine starts on a good directory, so it is only the later saves that fail, not the
    // start-up.
    Engine engine(std::move(setup));
    engine.log().set_enabled(c.log_on);
    // The data directory gives way to a file, so that no commit can be written.
    ScratchDirectory elsewhere;
    fs::rename(fresh.path(), elsewhere / "data");
    write_bytes(fresh.path(), "in the way");
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
      // The value differs in each frame, 100, 101 and 102, so every step has something new to save
      // and fails again.
      engine.prefs().set_int("coins", 100 + frame);
      engine.step(1.0 / 60);
    }
    // The capture ends before the checks, so that what they print on failure does not land in the
    // captured text.
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The directory gets its path back while the engine still exists. It also has to leave
    // elsewhere in time, as that scratch directory was built last and is destroyed first.
    fs::remove(fresh.path());
    fs::rename(elsewhere / "data", fresh.path());
    std::size_t times = 0;
    // Counts the occurrences of the message. Moving on by one after each hit keeps find from
    // returning the same position for ever.
    for (std::size_t at = 0; (at = said.find("error: cannot save preferences", at)) != std::string::npos;
         ++at)
      ++times;
    // With the terminal and the log both on, the message has two ways to reach standard error and
    // must still appear once; with the log off it must appear all the same.
    EXPECT_EQ(times, 1u) << said;
    // The store's own count is also 1 in all four cases, so it depends neither on the log being
    // enabled nor on the number of failed frames.
    EXPECT_EQ(engine.prefs().failures_reported(), 1);
  }
}

}  // namespace
}  // namespace engine
