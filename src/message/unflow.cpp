// format=flowed, RFC 3676 section 4. A line that ends in a space is "flowed":
// it joins the next line of the same quote depth (the space dropped as well
// with delsp=yes). Quote marks ">" open a line; one space behind them, or
// at the start of an unquoted line, is space-stuffing and removed. The
// signature separator "-- " is never flowed.
#include <tarsin/mimemessage.h>

namespace Tarsin {

QString unflowText(QStringView text, bool delSp)
{
    QString out;
    out.reserve(text.size());
    QString paragraph;
    int paragraphDepth = -1;
    auto flushParagraph = [&]() {
        if (paragraphDepth < 0)
            return;
        if (paragraphDepth > 0) {
            out += QString(paragraphDepth, QLatin1Char('>'));
            out += QLatin1Char(' ');
        }
        out += paragraph;
        out += QLatin1Char('\n');
        paragraph.clear();
        paragraphDepth = -1;
    };
    qsizetype pos = 0;
    const qsizetype n = text.size();
    bool endsWithLineEnd = false;
    while (pos < n) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
        endsWithLineEnd = lf >= 0;
        if (lf < 0)
            lf = n;
        QStringView line = text.sliced(pos, lf - pos);
        pos = lf + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        int depth = 0;
        while (depth < line.size() && line[depth] == QLatin1Char('>'))
            ++depth;
        line = line.sliced(depth);
        if (line.startsWith(QLatin1Char(' ')))
            line = line.sliced(1);
        const bool signature = line == QLatin1StringView("-- ");
        const bool flowed = !signature && line.endsWith(QLatin1Char(' '));
        if (paragraphDepth >= 0 && depth != paragraphDepth)
            flushParagraph();
        paragraphDepth = depth;
        if (flowed) {
            paragraph += delSp ? line.chopped(1) : line;
        } else {
            paragraph += line;
            flushParagraph();
        }
    }
    flushParagraph();
    if (!endsWithLineEnd && out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace Tarsin
