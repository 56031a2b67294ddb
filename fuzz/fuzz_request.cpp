// libFuzzer target for everything brx-server reads from a client before a command runs: the
// search for the end of the head (also fed in pieces, as the connection receives it), the
// request line, the wire replacement and code page, the tagged request, parameters, numbers,
// record texts and the command table's look-up. Besides crashes it checks that decoding and
// encoding give back the bytes and that the piecewise search finds the same end as the search
// over everything. Its seeds (fuzz/corpus/request) are requests the client really sends.
#include "commands/CommandTable.h"
#include "commands/Parameters.h"
#include "commands/RecordValues.h"
#include "commands/Texts.h"
#include "http/RequestHead.h"
#include "protocol/Answer.h"
#include "protocol/CodePage.h"
#include "protocol/Numbers.h"
#include "protocol/RecordText.h"
#include "protocol/Request.h"
#include "protocol/WireText.h"
#include "store/Catalog.h"
#include "wiring/StandardCommands.h"

#include <cstdint>
#include <cstdlib>

using namespace brxserver;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// As the connection does: search again from two bytes before the old end after each piece.
void checkPiecewiseHeadSearch(QByteArrayView input, qsizetype pieceSize)
{
    const qsizetype whole = findHeadEnd(input);
    qsizetype scanned = 0;
    for (qsizetype size = pieceSize; scanned < input.size(); size += pieceSize) {
        const QByteArrayView received = input.first(qMin(size, input.size()));
        const qsizetype end = findHeadEnd(received, qMax<qsizetype>(0, scanned - 2));
        scanned = received.size();
        if (end >= 0) {
            check(end == whole);
            return;
        }
    }
    check(whole < 0);
}

void readNumbers(QStringView text)
{
    const std::optional<double> number = parseNumber(text);
    if (number)
        check(parseNumber(formatNumber(*number)).has_value());
    parseWholeNumber(text);
    leadingNumber(text);
}

// A parameter as the searches compare it with stored texts: the replacement leaves no character
// it replaces, changes nothing the second time, and what it gives may stand for another.
void readParameterText(const QString &part)
{
    const QString asSent = asParameterText(part);
    check(!asSent.contains(u'\'') && !asSent.contains(u'\\'));
    check(asParameterText(asSent) == asSent);
    check(asSent == part || mayStandForOther(asSent));
}

void readRecordText(const QString &record)
{
    for (const Table &table : allTables()) {
        const auto values = splitRecordText(record, qsizetype(table.fields.size()) - 1);
        // Users are left out: their passwords would be hashed, which is slow on purpose.
        if (!values || table.name == QLatin1StringView("USERS"))
            continue;
        QString refusal;
        assignmentsFor(table, *values, &refusal);
    }
}

void readProtocol(QByteArrayView p)
{
    check(encodeCp1252(decodeCp1252(p)) == p);
    const std::optional<Request> request = parseRequest(decodeCp1252(undoWireReplacement(p)));
    if (!request)
        return;
    // The command table as the dispatcher asks it: record kinds carry a table, not a word.
    const int kind = request->kind();
    const bool record = kind == 6 || kind == 7;
    CommandTable::Lookup lookup;
    const Command *command
        = standardCommands().find(record ? QString() : request->command, kind, &lookup);
    check(!command || command->accepts(kind));
    for (qsizetype count = 1; count <= 3; ++count) {
        if (const auto parts = splitParameters(request->parameters, count)) {
            for (const QString &part : *parts) {
                readNumbers(part);
                readParameterText(part);
            }
        }
    }
    readNumbers(request->keyText);
    readNumbers(request->userNoText);
    readRecordText(request->record);
    Answer answer;
    answer.setMessage(Texts::unknownCommand(request->command));
    answer.addRow(request->parameters);
    check(!encodeCp1252(answer.body()).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkPiecewiseHeadSearch(input, 1);
    checkPiecewiseHeadSearch(input, 7);
    const qsizetype headEnd = findHeadEnd(input);
    if (headEnd > 0) {
        const RequestHead head = parseRequestHead(input.first(headEnd));
        if (head.status == RequestHead::Ok)
            readProtocol(head.p);
    }
    // Most inputs are no HTTP head; read them as the value of p too.
    readProtocol(input);
    return 0;
}
