/*
 * Checks that the --json document of each vellumo-cli command (info, plan and merge) agrees with
 * that command's plain text output. Every command goes through bash with each argument spelled as
 * $'\xNN' bytes, so file names containing tabs, line ends or bytes that are not UTF-8 reach the
 * program unchanged. runTextAndJson runs the same arguments twice, once as text and once with
 * --json, and compares what both runs share. Each test then rebuilds the text lines from the
 * document and compares them. The fixtures written in initTestCase are shared by all tests, and
 * the copy Qt cannot name is removed in cleanupTestCase.
 */
#include "filelist/fileprobe.h"
#include "options/mergeoptions.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Arguments = QList<QByteArray>;

// What the command printed: standard output as bytes (a JSON document or the text lines), standard error as text.
struct RawRun
{
    // True only when bash ended normally within the time limit.
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QString err;

    // Splits standard error into lines and drops a single trailing empty piece. For example,
    // "a\nb\n" gives {"a", "b"}, and an empty string gives an empty list.
    QStringList errLines() const
    {
        QStringList lines = err.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// Each byte as bash's $'\xNN' quoting spells it, so that an argument need not be valid UTF-8.
QByteArray shellQuoted(const QByteArray& bytes)
{
    // Every byte becomes \x and two hex digits, e.g. "a" gives $'\x61'. The unsigned cast keeps
    // bytes from 0x80 up positive, and rightJustified pads values such as a tab to "09".
    QByteArray quoted = "$'";
    for (const char c : bytes)
        quoted += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    return quoted + '\'';
}

// Runs a shell command line in folder; "$0" is the program under test.
RawRun runShell(const QByteArray& commandLine, const QString& folder)
{
    QProcess shell;
    shell.setWorkingDirectory(folder);
    // The command line is plain ASCII, because names pass through shellQuoted. The program path is
    // given as bash's $0, so the script refers to it without quoting it again.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QString::fromLatin1(commandLine), QStringLiteral(VELLUMO_CLI_PATH)});
    RawRun run;
    // A timeout or a crash leaves finished false, and the shell is killed so that the output can
    // still be read.
    run.finished = shell.waitForFinished(120000) && shell.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        shell.kill();
    run.exitCode = shell.exitCode();
    run.out = shell.readAllStandardOutput();
    run.err = QString::fromUtf8(shell.readAllStandardError());
    return run;
}

// Runs vellumo-cli with arguments passed byte for byte, as the system passes file names.
RawRun runCliBytes(const Arguments& arguments, const QString& folder)
{
    // exec replaces bash with the program, so the exit code and both streams are the program's
    // own.
    QByteArray commandLine = "exec \"$0\"";
    for (const QByteArray& argument : arguments)
        commandLine += ' ' + shellQuoted(argument);
    return runShell(commandLine, folder);
}

QJsonObject parsed(const RawRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    // A parse error or a top-level array yields an empty object, so the later field checks fail
    // instead of reading garbage.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "not one JSON object:" << error.errorString() << run.out;
        return {};
    }
    return document.object();
}

// The name a "path"-like field pair gives back: the string as UTF-8, or the base64 bytes beside a null.
QByteArray nameOf(const QJsonObject& object, const QString& key)
{
    // Exactly one form must be present. A string together with a _bytes twin gives "<both>", and
    // neither form gives "<missing>", so both cases fail any comparison with a real name.
    const QJsonValue value = object.value(key);
    if (value.isString())
        return object.contains(key + QLatin1String("_bytes")) ? QByteArray("<both>") : value.toString().toUtf8();
    if (value.isNull())
        return QByteArray::fromBase64(object.value(key + QLatin1String("_bytes")).toString().toLatin1());
    return QByteArray("<missing>");
}

// The text output writes each column on one line, with tabs and line ends as blanks.
QString oneField(QString text)
{
    // Example: tabName "tab\there\nand a line.pdf" becomes "tab here and a line.pdf".
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Valid UTF-8, so Qt can create it, but the tab and line end would split a text-output field
// without the flattening done by oneField.
const QByteArray tabName = "tab\there\nand a line.pdf"; // 3 pages
const QByteArray latinName = "caf\xe9.pdf";             // 2 pages; Latin-1, not valid UTF-8

} // namespace

class TestJson : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Built as bytes with encodeName, so an invalid UTF-8 name keeps its exact bytes for
    // comparison with nameOf.
    QByteArray absolute(const QByteArray& name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

    struct TwoRuns
    {
        RawRun text;
        RawRun json;
        QJsonObject document;
    };

    // Runs the command once for its text and once with --json (`between` in between), and checks what the two
    // share: the exit status and standard error, which the document repeats.
    TwoRuns runTextAndJson(const QByteArray& command, const Arguments& arguments, int exitCode,
                           const std::function<void()>& between = {})
    {
        TwoRuns runs;
        runs.text = runCliBytes(Arguments{command} + arguments, m_dir.path());
        if (between)
            between();
        runs.json = runCliBytes(Arguments{command, "--json"} + arguments, m_dir.path());
        // QVERIFY and QCOMPARE return from the function they are in. Wrapping them in a lambda
        // lets runTextAndJson still return both runs after a failure, and callers must therefore
        // check QTest::currentTestFailed().
        [&] {
            QVERIFY(runs.text.finished && runs.json.finished);
            QCOMPARE(runs.text.exitCode, exitCode);
            QCOMPARE(runs.json.exitCode, exitCode);
            // Both modes must write the same standard error, and the document's "messages" must
            // repeat its lines in order.
            QCOMPARE(runs.json.err, runs.text.err);
            runs.document = parsed(runs.json);
            QCOMPARE(runs.document.value("command").toString(), QString::fromLatin1(command));
            QCOMPARE(runs.document.value("exit_status").toInt(-1), exitCode);
            QCOMPARE(runs.document.value("messages").toVariant().toStringList(), runs.text.errLines());
        }();
        return runs;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::writeNumberedPdf(path(QString::fromUtf8(tabName)), 3));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("two.pdf")), 2));
        // Qt cannot name a file with bytes that are not UTF-8; the shell can.
        const RawRun copy = runShell("cp two.pdf " + shellQuoted(latinName), m_dir.path());
        QVERIFY2(copy.finished && copy.exitCode == 0, qPrintable(copy.err));
        testsupport::PdfSpec locked;
        locked.pages.resize(1);
        locked.userPassword = QStringLiteral("open sesame");
        locked.ownerPassword = QStringLiteral("owner only");
        QVERIFY(testsupport::writePdf(path(QStringLiteral("locked.pdf")), locked));
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("broken.pdf")), "this is not a PDF at all\n"));
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("pic.jpg")), testsupport::quadrantPicture(40, 30)));
        // A saved options file that pads odd documents with a blank page. The plan row that loads
        // it expects a padding page in its output.
        MergeOptions blank;
        blank.padOddDocuments = true;
        blank.paddingType = PaddingKind::BlankPage;
        QVERIFY(blank.save(path(QStringLiteral("pad-blank.ini"))));
    }

    // Qt cannot remove the file it cannot name either.
    void cleanupTestCase() { runShell("rm -f " + shellQuoted(latinName), m_dir.path()); }

    // One file each: what the JSON says of it, and that its columns are those of the text output.
    void info_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("errorCode");
        // -1 expects a JSON null, as for the locked file whose page count is not known.
        QTest::addColumn<int>("pages"); // -1: null
        QTest::addColumn<QString>("reason");

        QTest::newRow("tab and line end in the name") << tabName << 0 << true << false << 0 << 3 << QString();
        QTest::newRow("name not valid UTF-8")
            << latinName << 3 << false << false << 1 << 0
            << QStringLiteral("the name is not valid in the file system's encoding (UTF-8 on most systems)");
        QTest::newRow("locked") << QByteArray("locked.pdf") << 3 << false << true << 404 << -1
                                << QStringLiteral("the file is protected and the password does not open it");
        QTest::newRow("damaged") << QByteArray("broken.pdf") << 3 << false << false << 2 << 0
                                 << QStringLiteral("unable to find trailer dictionary while recovering damaged file");
        QTest::newRow("missing picture") << QByteArray("gone.png") << 3 << false << false << 1 << 1
                                         << QStringLiteral("the file does not exist");
        QTest::newRow("picture") << QByteArray("pic.jpg") << 0 << true << false << 0 << 1 << QString();
    }

    void info()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, exitCode);

        // The return of runTextAndJson is taken apart here, and its checks were already recorded;
        // stopping at the first failure keeps the later reads from an empty document.
        const auto [text, json, document] = runTextAndJson("info", {name}, exitCode);
        if (QTest::currentTestFailed())
            return;
        const QJsonArray files = document.value("files").toArray();
        QCOMPARE(files.size(), 1);
        const QJsonObject file = files.first().toObject();
        // The name is compared as bytes against the absolute path, so both the string form and the
        // base64 form are exercised.
        QCOMPARE(nameOf(file, QStringLiteral("path")), absolute(name));

        // The columns are the text output's fields, with the names kept whole.
        const QStringList fields = QString::fromUtf8(text.out).chopped(1).split(QLatin1Char('\t'));
        const QStringList keys{"Name", "Pages", "Merge Method", "Password", "Size", "Path", "Information"};
        const QJsonObject columns = file.value("columns").toObject();
        QCOMPARE(columns.keys().size(), keys.size());
        QCOMPARE(fields.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(oneField(columns.value(keys.at(i)).toString()), fields.at(i));
        // The bytes of latinName are not valid UTF-8, so its Name and Path cannot be compared as
        // decoded text.
        if (name != latinName) {
            QCOMPARE(columns.value("Name").toString(), QString::fromUtf8(name));
            QCOMPARE(columns.value("Path").toString(), QString::fromUtf8(absolute(name)));
        }

        QFETCH(bool, readable);
        QFETCH(bool, locked);
        QFETCH(int, errorCode);
        QFETCH(int, pages);
        QFETCH(QString, reason);
        // The default is the opposite of the expected value, so a missing key fails instead of
        // passing by chance.
        QCOMPARE(file.value("readable").toBool(!readable), readable);
        QCOMPARE(file.value("locked").toBool(!locked), locked);
        QCOMPARE(file.value("error_code").toInt(-1), errorCode);
        QCOMPARE(file.value("reason").toString(), reason);
        // Null maps to -1, while a missing or non-numeric value maps to -2, which no row expects.
        QCOMPARE(file.value("pages").isNull() ? -1 : file.value("pages").toInt(-2), pages);
        QCOMPARE(columns.value("Pages").toString(), pages < 0 ? QStringLiteral("Unknown") : QString::number(pages));
        // The raw byte count, formatted by the same formatFileSize as the text output, must give
        // the Size column.
        QCOMPARE(formatFileSize(std::uint64_t(file.value("size").toInteger(-1))), columns.value("Size").toString());
        const QString information = columns.value("Information").toString();
        // Information is either empty or the note that unreadableNote builds from the reason in
        // the JSON.
        QVERIFY2(information.isEmpty() || information == unreadableNote(reason), qPrintable(information));
    }

    // The planned pages as the text lists them, with each entry's name, on every way the command ends.
    void plan_data()
    {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outcome"); // "" when the plan was made
        QTest::addColumn<Arguments>("names"); // each entry's name, or the refused name

        // Blank padding after the odd three-page PDF, with the tab in the name reaching both the
        // entries and the page list.
        QTest::newRow("blank padding and a tab in a name")
            << Arguments{"--options", "pad-blank.ini", tabName, "pic.jpg"} << 0 << QString()
            << Arguments{tabName, "pic.jpg"};
        // The non-UTF-8 input is refused before any plan is made, with status 1, and only its name
        // is reported.
        QTest::newRow("name not valid UTF-8")
            << Arguments{"two.pdf", latinName} << 1 << QStringLiteral("bad-arguments") << Arguments{latinName};
        // A locked input makes the plan refused with status 2, yet both entries are still listed.
        QTest::newRow("locked input") << Arguments{"two.pdf", "locked.pdf"} << 2 << QStringLiteral("refused")
                                      << Arguments{"two.pdf", "locked.pdf"};
    }

    void plan()
    {
        QFETCH(Arguments, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, outcome);
        QFETCH(Arguments, names);

        const auto [text, json, document] = runTextAndJson("plan", arguments, exitCode);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(document.value("outcome").toString(), outcome);
        // A bad-arguments document has no entries, and it names the refused file in the same path
        // or path_bytes form as an entry.
        if (outcome == QLatin1String("bad-arguments")) {
            QVERIFY(!document.contains("entries"));
            QCOMPARE(nameOf(document.value("refused_name").toObject(), QStringLiteral("path")),
                     absolute(names.first()));
            return;
        }

        const QJsonArray entries = document.value("entries").toArray();
        QCOMPARE(entries.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QJsonObject entry = entries.at(i).toObject();
            // Entries are numbered by their position in the arguments, starting at 0.
            QCOMPARE(entry.value("index").toInt(-1), int(i));
            QCOMPARE(nameOf(entry, QStringLiteral("path")), absolute(names.at(i)));
        }
        QByteArray lines;
        // Rebuilds the text output, one "entry page" line per planned page; a missing number shows
        // as -9 and fails the comparison.
        for (const QJsonValue& page : document.value("pages").toArray()) {
            lines += QByteArray::number(page.toObject().value("entry").toInt(-9)) + ' ' +
                     QByteArray::number(page.toObject().value("page").toInt(-9)) + '\n';
        }
        QCOMPARE(lines, text.out);
        if (exitCode == 0)
            QVERIFY(text.out.contains("\n-3 0\n")); // the padding page, as the text gives it
        else
            QVERIFY(entries.last().toObject().value("locked").toBool());
    }

    // Each entry's result and reason, the problems and the outcome, as the text output and standard error give them.
    void merge_data()
    {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QList<int>>("failedEntries");
        QTest::addColumn<QString>("reason"); // of the failed entries

        // exit 0 with every entry merged; the failure rows use exits 3 and 2 with the listed
        // failed entries; a bad option gives exit 1 and nothing written.
        QTest::newRow("every entry merged")
            << Arguments{tabName, "pic.jpg"} << 0 << QStringLiteral("written") << QList<int>{} << QString();
        QTest::newRow("an entry fails") << Arguments{"gone.png", tabName} << 3
                                        << QStringLiteral("written-with-problems") << QList<int>{0}
                                        << QStringLiteral("the file does not exist");
        QTest::newRow("nothing to merge")
            << Arguments{"broken.pdf"} << 2 << QStringLiteral("nothing-added") << QList<int>{0}
            << QStringLiteral("unable to find trailer dictionary while recovering damaged file");
        QTest::newRow("bad argument") << Arguments{"--bogus", tabName} << 1 << QStringLiteral("bad-arguments")
                                      << QList<int>{} << QString();
    }

    void merge()
    {
        QFETCH(Arguments, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, outcome);
        QFETCH(QList<int>, failedEntries);
        QFETCH(QString, reason);

        // Both runs write the same output name, so that what they print can be compared whole.
        const QByteArray output = absolute("merged-" + QByteArray(QTest::currentDataTag()).replace(' ', '-') + ".pdf");
        const auto [text, json, document] = runTextAndJson("merge", Arguments{"-o", output} + arguments, exitCode,
                                                           [&] { QFile::remove(QFile::decodeName(output)); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(document.value("outcome").toString(), outcome);
        // A usage error prints nothing on standard output and must create no file.
        if (exitCode == 1) {
            QVERIFY(text.out.isEmpty());
            QVERIFY(!QFile::exists(QFile::decodeName(output)));
            return;
        }

        // The text output's lines, each entry's path and result, rebuilt from the document.
        QByteArray lines;
        const QJsonArray entries = document.value("entries").toArray();
        QList<int> failed;
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            // Each text line is the entry's path and its result, separated by a tab.
            lines += nameOf(entry, QStringLiteral("path")) + '\t' + entry.value("result").toString().toUtf8() + '\n';
            // An entry counts as failed only when it has error_code. Its reason must match the
            // row's reason and must also appear inside the result text.
            if (entry.contains("error_code")) {
                failed.append(entry.value("index").toInt());
                QVERIFY(entry.value("error_code").toInt() > 0);
                QCOMPARE(entry.value("reason").toString(), reason);
                QVERIFY(entry.value("result").toString().contains(reason));
            }
            const bool written = document.value("written").toBool();
            // An entry is merged only if the document says the output was written and that entry
            // has no error_code.
            QCOMPARE(entry.value("merged").toBool(), written && !entry.contains("error_code"));
        }
        QCOMPARE(lines, text.out);
        QCOMPARE(failed, failedEntries);

        // Both 0 and 3 leave a written file; status 2 does not.
        const bool written = exitCode == 0 || exitCode == 3;
        QCOMPARE(document.value("written").toBool(!written), written);
        QCOMPARE(nameOf(document, QStringLiteral("output")), output);
        QCOMPARE(QFile::exists(QFile::decodeName(output)), written);
        if (written)
            QCOMPARE(testsupport::pageCount(QFile::decodeName(output)), document.value("pages_written").toInt());
    }

    // A name the program cannot open by its decoded text is refused whole, and the document keeps its bytes.
    void mergeOutputNameNotUtf8()
    {
        // The byte 0xff never occurs in UTF-8, so this output name cannot be decoded as text.
        const QByteArray output = "out-\xff.pdf";
        const RawRun json = runCliBytes({"merge", "--json", "-o", output, tabName}, m_dir.path());
        QVERIFY(json.finished);
        QCOMPARE(json.exitCode, 1);
        const QJsonObject document = parsed(json);
        QCOMPARE(document.value("outcome").toString(), QStringLiteral("bad-arguments"));
        const QJsonObject refused = document.value("refused_name").toObject();
        // The string form is null, and the exact bytes come back through path_bytes.
        QVERIFY(refused.value("path").isNull());
        QCOMPARE(nameOf(refused, QStringLiteral("path")), absolute(output));
        QVERIFY(json.err.contains(QLatin1String("not valid in the file system's encoding")));
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
