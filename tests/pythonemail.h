// Cross-checks against Python's email package: runPython() starts python3
// with a script that reads one JSON array per line of standard input and
// writes one JSON array per line of output. Tests skip when python3 is not
// there or cannot be started (as under a user-mode emulator).
#ifndef TARSIN_TESTS_PYTHONEMAIL_H
#define TARSIN_TESTS_PYTHONEMAIL_H

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

// Runs script over inputs, each a list of strings, and returns one list of
// strings per input in *outputs. False with *problem set when python3 could
// not be run; a script failure is reported with its standard error.
inline bool runPython(const QString &script, const QList<QStringList> &inputs,
                      QList<QStringList> *outputs, QString *problem, bool *skip)
{
    *skip = false;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *skip = true;
        *problem = QStringLiteral("python3 is not installed");
        return false;
    }
    QByteArray input;
    for (const QStringList &items : inputs)
        input += QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact) + '\n';

    QProcess process;
    process.start(python, {QStringLiteral("-c"), script});
    if (!process.waitForStarted()) {
        *skip = true;
        *problem = QStringLiteral("python3 cannot be started: ") + process.errorString();
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *problem = QStringLiteral("python3 failed: ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    outputs->clear();
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        QStringList items;
        for (const QJsonValue &value : QJsonDocument::fromJson(line).array())
            items << value.toString();
        outputs->append(items);
    }
    if (outputs->size() != inputs.size()) {
        *problem = QStringLiteral("python3 gave %1 answers for %2 questions")
                       .arg(outputs->size())
                       .arg(inputs.size());
        return false;
    }
    return true;
}

#define TARSIN_RUN_PYTHON(script, inputs, outputs) \
    do { \
        QString problem_; \
        bool skip_; \
        if (!runPython(script, inputs, outputs, &problem_, &skip_)) { \
            if (skip_) \
                QSKIP(qPrintable(problem_)); \
            QFAIL(qPrintable(problem_)); \
        } \
    } while (false)

#endif
