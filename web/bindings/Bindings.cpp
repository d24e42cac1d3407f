// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The module's JavaScript API (web/API.md): the page's one session, its
// answers as plain objects, bytes as Uint8Array copies.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>

#include "Cp1251.h"
#include "CrystalList.h"
#include "EditorText.h"
#include "FindOptions.h"
#include "FindTiming.h"
#include "ListText.h"
#include "RowRange.h"
#include "Version.h"
#include "WebSession.h"

namespace {

using emscripten::val;

// The list's file lives in the module's in-memory file system.
tampel::WebSession& Session() {
    // Built on the first call and kept for as long as the module lives. The bindings all reach the
    // session through here, so the list loaded by one call is the list the next one searches.
    static tampel::WebSession session("/Tampel.dat");
    return session;
}

// The bytes as the page's own Uint8Array: one copy out of the module's memory.
val Bytes(std::string_view bytes) {
    // typed_memory_view makes a view into the module's own memory, which stops being valid once
    // the bytes are freed or that memory grows. Constructing a Uint8Array from the view copies it,
    // and this happens before the caller's temporary is destroyed.
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The common form of a refusal. Callers add what places the fault: loadList a line number, find
// and timeFind the name of a field.
val Failed(const std::string& message) {
    val answer = val::object();
    answer.set("ok", false);
    answer.set("message", message);
    return answer;
}

val Succeeded() {
    val answer = val::object();
    answer.set("ok", true);
    return answer;
}

// Whatever options does not say is tampel-find's default.
tampel::SearchOptions OptionsOf(const val& options) {
    tampel::SearchOptions chosen;
    // Has to come before the lookups below, since reading a property of undefined or null throws
    // in JavaScript.
    if (options.isUndefined() || options.isNull())
        return chosen;
    // The type is checked before the conversion to a string. A missing property, one that is no
    // string, or an unknown word such as "HIGH" is no error: the default stays.
    const val side = options["side"];
    if (side.isString() && side.as<std::string>() == "high")
        chosen.side = tampel::Side::High;
    const val order = options["order"];
    if (order.isString() && order.as<std::string>() == "deviation")
        chosen.order = tampel::PairOrder::Deviation;
    return chosen;
}

val BadFieldAnswer(const tampel::BadField& bad) {
    val answer = Failed(bad.message);
    answer.set("field", bad.field == tampel::Field::Intermediate ? "intermediate" : "deviation");
    return answer;
}

template <typename T>
val ArrayOf(const std::vector<T>& items) {
    val array = val::array();
    for (std::size_t i = 0; i < items.size(); ++i)
        array.set(i, items[i]);
    return array;
}

// Embind fills a std::string from a Uint8Array byte for byte, but encodes a JavaScript string as
// UTF-8. A list in Windows-1251 therefore has to arrive as bytes for its Cyrillic characters to be
// read as they are in the file.
val LoadList(const std::string& bytes) {
    const auto loaded = Session().LoadList(bytes);
    if (const auto* bad = std::get_if<tampel::BadListLine>(&loaded)) {
        val answer = Failed(bad->message);
        answer.set("line", bad->line);
        return answer;
    }
    const auto& list = std::get<tampel::LoadedList>(loaded);
    val answer = Succeeded();
    answer.set("crystals", ArrayOf(list.crystals));
    answer.set("lines", ArrayOf(list.lines));
    return answer;
}

val ParseInteger(const std::string& text) {
    const auto value = tampel::ParseField(text);
    if (const auto* bad = std::get_if<tampel::BadFieldText>(&value))
        return Failed(bad->message);
    val answer = Succeeded();
    answer.set("value", std::get<tampel::Frequency>(value));
    return answer;
}

// What a search that failed half-way (out of memory) answers: its message as
// the windows show it.
val Stopped(const std::exception& failure) {
    return Failed(tampel::WithFullStop(failure.what()));
}

// The try covers the whole function, so a standard exception such as std::bad_alloc reaches the
// page as an ordinary answer with ok false. Such an answer has a message but no field, which tells
// it apart from a field that could not be read.
val Find(const std::string& intermediate, const std::string& deviation, const val& options) try {
    const auto found = Session().Find(intermediate, deviation, OptionsOf(options));
    if (const auto* bad = std::get_if<tampel::BadField>(&found))
        return BadFieldAnswer(*bad);
    val answer = Succeeded();
    answer.set("rowCount", std::get<tampel::Found>(found).rowCount);
    answer.set("pairCount", std::get<tampel::Found>(found).pairCount);
    return answer;
} catch (const std::exception& failure) {
    return Stopped(failure);
}

// The rows of RowsWithin(first, count), each as text(row).
template <typename Text>
val Slice(double first, double count, Text text) {
    // RowsWithin brings the page's numbers into the list first, so text is called for existing
    // rows alone and a request past the end gives an empty array.
    val array = val::array();
    const tampel::RowRange rows = tampel::RowsWithin(first, count, Session().RowCount());
    for (std::size_t row = rows.begin; row < rows.end; ++row)
        array.call<void>("push", text(row));
    return array;
}

val Rows(double first, double count) {
    return Slice(first, count, [](std::size_t row) { return Session().RowText(row); });
}

val ReportLines(double first, double count) {
    return Slice(first, count, [](std::size_t row) { return Session().ReportLine(row); });
}

val RowDetails(double row) {
    const tampel::WebSession& session = Session();
    // Written as a negated "inside the list" so that NaN, for which both comparisons are false,
    // also answers null. The check comes before the cast below because converting a double that
    // std::size_t cannot hold is undefined behaviour.
    if (!(row >= 0 && row < static_cast<double>(session.RowCount())))
        return val::null();
    // The cast cuts off a fraction: 1.7 asks for row 1.
    const auto at = static_cast<std::size_t>(row);
    const auto group = session.Rows().GroupOf(at);
    val details = val::object();
    details.set("harmonic", group->harmonic);
    // A group is a header row followed by its pair rows. With headers at rows 0 and 4, row 4
    // answers with harmonic 3 and its number of pairs, and row 5 with the pair itself.
    if (at == group->headerRow) {
        details.set("kind", "header");
        details.set("pairs", group->pairs);
    } else {
        // The pair is obtained from the row's number together with that row's line of the report,
        // so both must come from the same result.
        const auto match = session.Rows().MatchAt(at, session.Report().Line(at));
        details.set("kind", "pair");
        details.set("tx", match->tx);
        details.set("rx", match->rx);
        // Passed as a double so that the page gets a plain Number, exact for whole numbers up to
        // 2^53. For transmitter 27155000 at harmonic 1 and IF 465000 on the low side it is
        // 26690000.
        details.set("ideal",
                    static_cast<double>(tampel::IdealReceiver(
                        match->harmonic, match->tx, session.Rows().Intermediate(), match->side)));
        details.set("deviation", match->deviation);
    }
    details.set("text", session.RowDetails(at));
    return details;
}

val EditorText(const std::string& bytes) {
    const auto text = tampel::EditorText(bytes);
    // Tests whether there is a text at all, not whether it is empty: an empty text is a good
    // answer.
    if (!text)
        return Failed(tampel::WithFullStop(tampel::EditorOverCapacity));
    val answer = Succeeded();
    answer.set("text", *text);
    return answer;
}

// Runs on the page's one session, so the last timed run replaces the result that the page had. A
// good answer here carries the times without an ok property, while a refused or stopped one has ok
// false.
val TimeFind(const std::string& intermediate, const std::string& deviation, const val& options,
             int runs) try {
    const auto timed =
        tampel::TimeFind(Session(), intermediate, deviation, OptionsOf(options), runs);
    if (const auto* bad = std::get_if<tampel::BadField>(&timed))
        return BadFieldAnswer(*bad);
    const auto& times = std::get<tampel::FindTimes>(timed);
    val answer = val::object();
    answer.set("runs", times.runs);
    answer.set("medianMs", times.medianMs);
    answer.set("minMs", times.minMs);
    answer.set("rowCount", times.rowCount);
    answer.set("reportBytes", times.reportBytes);
    return answer;
} catch (const std::exception& failure) {
    return Stopped(failure);
}

}  // namespace

// Registered while the module starts, before the page can call it. The quoted names are what the
// page sees, so renaming a C++ function leaves the API alone and changing a string does not. The +
// before a lambda turns it into a plain function pointer, the form in which it is registered.
EMSCRIPTEN_BINDINGS(tampel) {
    using emscripten::constant;
    using emscripten::function;
    constant("version", std::string(tampel::kVersion));
    // Taken from a default FindOptions, so the page's initial fields follow that type without a
    // second copy of the values here.
    constant("defaultIntermediate", std::string(tampel::FindOptions{}.intermediate));
    constant("defaultDeviation", std::string(tampel::FindOptions{}.deviation));
    constant("listByteLimit", static_cast<double>(tampel::CrystalListByteLimit));
    constant("overCapacityMessage", tampel::WithFullStop(tampel::EditorOverCapacity));

    function("loadList", &LoadList);
    function("parseInteger", &ParseInteger);
    function("find", &Find);
    // Without options: tampel-find's defaults.
    function(
        "find", +[](const std::string& intermediate, const std::string& deviation) {
            // Embind tells functions of the same name apart by their number of arguments, so this
            // one and the three-argument find live side by side. Passing undefined makes OptionsOf
            // return its defaults.
            return Find(intermediate, deviation, val::undefined());
        });
    function(
        "hasResult", +[] { return Session().HasResult(); });
    function(
        "rowCount", +[] { return static_cast<double>(Session().RowCount()); });
    function("rows", &Rows);
    function("reportLines", &ReportLines);
    function(
        "reportText", +[] { return Session().ReportText(); });
    function("rowDetails", &RowDetails);
    function(
        "reportBytes", +[] { return Bytes(Session().ReportBytes()); });
    function(
        "csvBytes", +[] { return Bytes(Session().CsvBytes()); });
    function(
        "jsonBytes", +[] { return Bytes(Session().JsonBytes()); });

    function("editorText", &EditorText);
    function(
        "listBytes", +[](const std::string& text) { return Bytes(tampel::ListBytes(text)); });
    // ExactCp1251 returns an optional, and the page is told just whether it holds a value, not the
    // converted bytes.
    function(
        "fitsCp1251",
        +[](const std::string& text) { return tampel::ExactCp1251(text).has_value(); });
    function(
        "decodeCp1251", +[](const std::string& bytes) { return tampel::Cp1251ToUtf8(bytes); });
    function(
        "encodeCp1251", +[](const std::string& text) { return Bytes(tampel::Utf8ToCp1251(text)); });

    function("timeFind", &TimeFind);
}
