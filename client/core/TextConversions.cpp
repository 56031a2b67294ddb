/*
 * Rewrites characters in texts bound for the server or a printer; each function changes a copy and
 * returns it.
 */
#include "TextConversions.h"

#include "CodePage.h"

QString ToParamText(const QString &text)
{
    QString s = text;
    // Neither replacement is undone later, so "'" and "\" never come back.
    s.replace(u'\'', u'´');
    s.replace(u'\\', u'/');
    return s;
}

QString ReplaceBackslash(const QString &text)
{
    QString s = text;
    return s.replace(u'\\', u'£');
}

QString RestoreBackslash(const QString &text)
{
    QString s = text;
    return s.replace(u'£', u'\\');
}

QString ToPrinterLetters(const QString &text)
{
    // Code page 865 bytes of Æ Ø Å æ ø å.
    static const QString from = QStringLiteral(u"ÆØÅæøå");
    static const QString to = fromCp1252(QByteArray("\x92\x9D\x8F\x91\x9B\x86"));
    QString s = text;
    for (QChar &c : s) {
        const qsizetype i = from.indexOf(c);
        // Characters other than the six letters stay as they are.
        if (i >= 0)
            c = to[i];
    }
    return s;
}
