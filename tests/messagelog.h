// Collects what is logged while a MessageLog lives, in place of Qt's message
// handler (and of QtTest's, whose expectations then see nothing): the
// messages of one type, and of one category if one is named. One at a time.
#ifndef TARSIN_TESTS_MESSAGELOG_H
#define TARSIN_TESTS_MESSAGELOG_H

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

class MessageLog
{
public:
    explicit MessageLog(QtMsgType type, const char *category = nullptr)
    {
        state() = State{type, category, QStringList()};
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList messages() const { return state().messages; }
    void clear() { state().messages.clear(); }

private:
    struct State {
        QtMsgType type;
        const char *category;
        QStringList messages;
    };
    static State &state()
    {
        static State s{QtDebugMsg, nullptr, QStringList()};
        return s;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        State &s = state();
        if (type == s.type && (!s.category || qstrcmp(context.category, s.category) == 0))
            s.messages.append(message);
    }

    QtMessageHandler m_previous;
};

#endif
