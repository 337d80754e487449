// The scene loader's JSON reader takes exactly the texts the general JSON
// library takes and gives the same values: checked case by case, then against
// the library on mutated copies of real scene files and on random texts made
// of JSON's own characters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "LoaderTestClasses.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonText.h"

namespace loader_test {
namespace {

using engine::JsonDocument;
using engine::JsonValue;
using nlohmann::json;

/// The library's value for a reader value, type for type, to compare the two.
json to_library(const JsonValue& v) {
  // Signed, unsigned and float values each go through their own getter, so the library value gets
  // the same number kind and `same` can tell them apart.
  switch (v.type()) {
    case JsonValue::Type::Null:
      return nullptr;
    case JsonValue::Type::Boolean:
      return v.get_bool();
    case JsonValue::Type::Integer:
      return v.get_int64();
    case JsonValue::Type::Unsigned:
      return v.get_uint64();
    case JsonValue::Type::Float:
      return v.get_double();
    case JsonValue::Type::String:
      return std::string(v.string());
    case JsonValue::Type::Array: {
      json out = json::array();
      for (const JsonValue& e : v.elements()) out.push_back(to_library(e));
      return out;
    }
    case JsonValue::Type::Object: {
      json out = json::object();
      // The library's object keeps its keys sorted, so member order is lost here; a repeated key
      // would overwrite the earlier one.
      for (const JsonValue::Member& m : v.members()) out[std::string(m.key)] = to_library(m.value);
      return out;
    }
  }
  // Reached only if the type is none of the values listed above.
  return nullptr;
}

/// Same values, same number kinds (signed, unsigned, float) and the same bits for floats, all the way down.
bool same(const json& a, const json& b) {
  // The library's own `==` treats 1 and 1.0 as equal, so the kinds have to be compared first.
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // Comparing bytes tells -0.0 from 0.0, which `==` on doubles would not.
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_array() || a.is_object()) {
    // The loop below tests only `i` against its end, so unequal sizes have to be turned away
    // before `j` could run past its own.
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if ((a.is_object() && i.key() != j.key()) || !same(*i, *j)) return false;
    return true;
  }
  return a == b;
}

/// Reads `text` both ways; a failure names the text. Values are compared unless `values` is false (for
/// nestings too deep for the comparison's own recursion).
void agree(const std::string& text, bool values = true) {
  JsonDocument doc;
  std::string error, library_error;
  const bool ours = doc.parse(text, error);
  json library;
  const bool theirs = engine::parse_json(text, library, library_error);
  // A fatal failure leaves only this function. Callers that loop over many texts check
  // `HasFatalFailure` themselves to stop.
  ASSERT_EQ(ours, theirs) << "taken by " << (ours ? "the reader" : "the library")
                          << " only: " << json(text).dump();
  if (ours && values) {
    EXPECT_TRUE(same(to_library(doc.root()), library)) << json(text).dump();
  } else {
    // Texts that both refuse must give the same message. An accepted text also comes here when
    // `values` is false, and then both error strings must still match.
    EXPECT_EQ(error, library_error) << "the library's words for the fault";
  }
}

TEST(JsonDocumentTest, CasesAtTheEdgesOfTheLanguage) {
  // The list gives no expected results; the library decides which texts are valid. Each text is a
  // C string and ends at its first zero byte, so a zero character can only be tested as an escape.
  for (const char* text : {
           // values and whitespace
           "0",
           "-0",
           "-0.0",
           "1.5e3",
           "1E+2",
           "2e-3",
           " \t\r\n[ ]\n",
           "{}",
           "[[], {}]",
           "true",
           "false",
           "null",
           "\"\"",
           "\"plain\"",
           "[1, -2, 3.25, \"x\", true, null]",
           // integers at the edges of 64 bits, then past them (floats)
           "9223372036854775807",
           "-9223372036854775808",
           "-9223372036854775809",
           "18446744073709551615",
           "18446744073709551616",
           "123456789012345678901234567890",
           "1e308",
           "1e309",
           "-1e400",
           "1e-400",
           "4.9e-324",
           "2.2250738585072014e-308",
           "0.1",
           "0.30000000000000004",
           // numbers the grammar refuses
           "01",
           "-",
           "+1",
           "1.",
           ".5",
           "1e",
           "1e+",
           "--1",
           "0x10",
           "Infinity",
           "NaN",
           "1 2",
           // escapes and code points
           R"("\" \\ \/ \b \f \n \r \t")",
           R"("\u0041\u00e9\u20ac")",
           R"("\ud83d\ude00")",
           R"("\u0000")",
           R"("\ud83d")",
           R"("\ude00")",
           R"("\ud83d\u0041")",
           R"("\x")",
           R"("\u12")",
           R"("\uzzzz")",
           "\"a\x01\"",
           "\"tab\there\"",
           "\"unterminated",
           // UTF-8: valid, overlong, surrogates, beyond U+10FFFF, cut short
           "\"\xC3\xA9\"",
           "\"\xE2\x82\xAC\"",
           "\"\xF0\x9F\x98\x80\"",
           "\"\xC0\xAF\"",
           "\"\xE0\x80\xAF\"",
           "\"\xED\xA0\x80\"",
           "\"\xF4\x90\x80\x80\"",
           "\"\xF5\x80\x80\x80\"",
           "\"\xC3\"",
           "\"\xE2\x82\"",
           "\"\x80\"",
           "\xC3\xA9",
           // byte order marks
           "\xEF\xBB\xBF{}",
           "\xEF\xBB{}",
           "\xEF{}",
           "{}\xEF\xBB\xBF",
           // objects: key order, the last of a key, empty keys, bad separators
           R"({"b": 1, "a": 2, "c": {"z": 0, "y": [1]}})",
           R"({"a": 1, "a": 2, "b": 3, "a": 4})",
           R"({"": 1})",
           R"({"a" 1})",
           R"({"a": 1,})",
           R"([1,])",
           R"({,})",
           R"({"a": 1 "b": 2})",
           R"({1: 2})",
           "[",
           "{",
           "]",
           "",
           "   ",
           "nul",
           "truex",
           "[true false]",
           "{\"a\": 1}}",
       })
    agree(text);
}

TEST(JsonDocumentTest, DeepNestingIsReadWithoutRecursion) {
  const int depth = 200000;
  // `to_library` and `same` call themselves once per level, so values are not compared at this
  // depth.
  agree(std::string(depth, '[') + std::string(depth, ']'), false);
  // One closing bracket short, so the fault shows only at the very end of the text.
  agree(std::string(depth, '[') + std::string(depth - 1, ']'), false);
  std::string objects;
  for (int i = 0; i < depth; ++i) objects += "{\"a\":";
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.parse(objects + "1" + std::string(depth, '}'), error)) << error;
  const JsonValue* v = &doc.root();
  // Walks down in a loop for the same reason: each turn goes one object deeper, until the
  // innermost 1 is left.
  for (int i = 0; i < depth; ++i) {
    ASSERT_TRUE(v->is_object());
    v = v->find("a");
    ASSERT_NE(v, nullptr);
  }
  // A number without a minus sign is read as unsigned.
  EXPECT_EQ(v->get_uint64(), 1u);
}

TEST(JsonDocumentTest, LargeObjectsKeepKeyOrderAndTheLastOfEachKey) {
  std::string text = "{";
  // 7919 and 3000 share no factor, so the first 3000 turns name each key once in scattered order
  // and the last 2000 repeat keys. For example, k1919 gets 1 and later 3001, and 3001 must remain.
  for (int i = 0; i < 5000; ++i)
    text += "\"k" + std::to_string((i * 7919) % 3000) + "\": " + std::to_string(i) + ",";
  // The last key takes up the comma the loop leaves behind, which JSON would refuse before a
  // closing brace.
  text += "\"end\": 0}";
  agree(text);
}

TEST(JsonDocumentTest, MutatedSceneFilesReadAsTheLibraryReadsThem) {
  // A fixed seed gives the same edits in each run, so a failure can be repeated.
  std::mt19937 rng(2024);
  const std::string inserts[] = {"\"",   "\\", ",",    "]",    "}",     "[",    "{",       ":",
                                 "-",    ".",  "e",    "0",    "1e999", "\\u",  "\\ud800", "\xC3",
                                 "\xFF", "\t", "\x01", "null", "tru",   "\"\":"};
  for (const char* name :
       {"loader/Barbershop.json", "loader/prefabs/Customer.json", "engine/ShopFloor.json"}) {
    const std::string original = read_file(scene_data() / name);
    // An unreadable or empty file would leave nothing worth mutating, so the test stops here.
    ASSERT_FALSE(original.empty()) << name;
    agree(original);
    for (int round = 0; round < 1000; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(rng() % 3);
      for (int e = 0; e < edits; ++e) {
        // The position may equal the length. That allows inserting at the end and keeps the
        // divisor above zero when an earlier edit has emptied the text; erasing and overwriting
        // need a real character and check for it.
        const std::size_t at = rng() % (text.size() + 1);
        switch (rng() % 4) {
          case 0:
            text.insert(at, inserts[rng() % std::size(inserts)]);
            break;
          case 1:
            // Removes one to four bytes, or fewer near the end, where `erase` stops by itself.
            if (at < text.size()) text.erase(at, 1 + rng() % 4);
            break;
          case 2:
            // Any byte value may land here, so this also produces broken UTF-8 and control
            // characters.
            if (at < text.size()) text[at] = static_cast<char>(rng() % 256);
            break;
          default:
            // Cuts the text off at the position, as in a file that ends too early.
            text.resize(at);
        }
      }
      agree(text);
      // Stops at the first disagreement, since the assertion inside `agree` ends only that call.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(JsonDocumentTest, RandomTextsOfJsonCharactersReadAsTheLibraryReadsThem) {
  std::mt19937 rng(7);
  // Structural characters, digits, letters from escapes and literals, and stray UTF-8 bytes make
  // short texts that often come close to valid JSON.
  const std::string alphabet = "{}[],:\" \\/u0123456789abcdefABCDEF.eE+-tnrl\x01\x7f\xC3\xA9\xED\xA0\xF0\x9F";
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    // Lengths run from 0 to 23, so the empty text is tried as well.
    const std::size_t length = rng() % 24;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
    agree(text);
    if (HasFatalFailure()) return;
  }
}

TEST(JsonDocumentTest, AnObjectWithoutSomeKeysKeepsTheRestInOrder) {
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.parse(R"({"prefabs": {}, "name": "Chair", "materials": [], "children": []})", error))
      << error;
  // One removed key comes first in the text and the other lies between two that stay.
  const JsonValue& rest = doc.without(doc.root(), {"materials", "prefabs"});
  ASSERT_EQ(rest.size(), 2u);
  // The text has "name" before "children", so the order kept is that of sorted keys, not of the
  // text.
  EXPECT_EQ(rest.members()[0].key, "children");
  EXPECT_EQ(rest.members()[1].key, "name");
  EXPECT_EQ(rest.find("name")->string(), "Chair");
  EXPECT_EQ(rest.find("prefabs"), nullptr);
  EXPECT_EQ(doc.root().size(), 4u) << "the original object is as it was";
}

}  // namespace
}  // namespace loader_test
