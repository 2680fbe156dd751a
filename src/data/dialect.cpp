// The two dialects. Statements are written for SQL Server; the SQLite dialect rewrites each
// one to the meaning SQL Server gives it and splits a batch into its statements. The work is
// done on tokens, so nothing inside a text literal or a bracketed name is ever touched.

#include "connection.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace desk {

namespace {

enum class Tok { Space, Word, Number, Literal, Name, Punct, Comment };

struct Token {
    Tok kind;
    QString text;
};
using Tokens = QVector<Token>;

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// Chinese names are words; so is anything else outside ASCII that is not a blank.
bool isWordChar(QChar c) {
    return c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || isDigit(c) ||
           c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

// Reads up to the closing `close`, a doubled `close` standing for itself. An unclosed one
// runs to the end; the engine reports it.
int skipQuoted(const QString& s, int i, QChar close) {
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

Tokens tokenize(const QString& s) {
    Tokens out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        int j = i + 1;
        Tok kind = Tok::Punct;
        if (isBlank(c)) {
            while (j < n && isBlank(s[j]))
                ++j;
            kind = Tok::Space;
        } else if (c == QLatin1Char('\'')) {
            j = skipQuoted(s, i, QLatin1Char('\''));
            kind = Tok::Literal;
        } else if (c == QLatin1Char('[')) {
            j = skipQuoted(s, i, QLatin1Char(']'));
            kind = Tok::Name;
        } else if (c == QLatin1Char('"')) {
            j = skipQuoted(s, i, QLatin1Char('"'));
            kind = Tok::Name;
        } else if (c == QLatin1Char('-') && j < n && s[j] == QLatin1Char('-')) {
            while (j < n && s[j] != QLatin1Char('\n'))
                ++j;
            kind = Tok::Comment;
        } else if (c == QLatin1Char('/') && j < n && s[j] == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), j + 1);
            j = end < 0 ? n : end + 2;
            kind = Tok::Comment;
        } else if (isDigit(c) || (c == QLatin1Char('.') && j < n && isDigit(s[j]))) {
            while (j < n && (isDigit(s[j]) || s[j] == QLatin1Char('.')))
                ++j;
            kind = Tok::Number;
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(s[j]))
                ++j;
            kind = Tok::Word;
        } else if (j < n) {
            static const QSet<QString> twoChar = {QStringLiteral("<="), QStringLiteral(">="),
                                                  QStringLiteral("<>"), QStringLiteral("!="),
                                                  QStringLiteral("!<"), QStringLiteral("!>"),
                                                  QStringLiteral("||")};
            if (twoChar.contains(s.mid(i, 2)))
                j = i + 2;
        }
        out.append({kind, s.mid(i, j - i)});
        i = j;
    }
    return out;
}

bool isSignificant(const Token& t) {
    return t.kind != Tok::Space && t.kind != Tok::Comment;
}
bool isWord(const Token& t, const char* upper) {
    return t.kind == Tok::Word && t.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token& t, const char* p) {
    return t.kind == Tok::Punct && t.text == QLatin1String(p);
}

// ---- the row-count guard ----
// "If @@ROWCOUNT > 0 <statement>" runs the statement only when the one before it changed
// rows; it is the only If known here. SQLite gets the same meaning from changes(), which
// still reports the previous statement while the guarded one runs:
//   IF @@ROWCOUNT > 0 INSERT ... VALUES (v)    INSERT ... SELECT v WHERE changes() > 0
//   IF @@ROWCOUNT > 0 UPDATE ... [WHERE c]     UPDATE ... WHERE (c) AND changes() > 0
// Any other guarded statement is refused.

// The number of tokens of a leading "IF @@ROWCOUNT > 0" (blanks included), or 0.
int rowCountGuardLength(const Tokens& s, int from = 0) {
    static const char* const words[] = {"IF", "@@ROWCOUNT", ">", "0"};
    int k = 0;
    int i = from;
    for (; i < s.size() && k < 4; ++i) {
        if (!isSignificant(s[i]))
            continue;
        if (s[i].text.compare(QLatin1String(words[k]), Qt::CaseInsensitive) != 0)
            return 0;
        ++k;
    }
    return k == 4 ? i - from : 0;
}

// ---- splitting a batch into statements ----

QVector<Tokens> splitStatements(const Tokens& all) {
    QVector<Tokens> out;
    Tokens current;
    int depth = 0;
    QString first;           // first word of the current statement, upper case
    bool valuesSeen = false; // an INSERT ... VALUES, after which a SELECT starts anew
    QString previous;        // previous significant token, upper case

    auto finish = [&]() {
        while (!current.isEmpty() && !isSignificant(current.first()))
            current.removeFirst();
        while (!current.isEmpty() && !isSignificant(current.last()))
            current.removeLast();
        if (!current.isEmpty())
            out.append(current);
        current.clear();
        first.clear();
        valuesSeen = false;
        previous.clear();
    };

    // The If of a row-count guard starts a statement; the guarded statement belongs to it.
    QSet<int> guards;
    for (int i = 0; i < all.size(); ++i)
        if (isWord(all[i], "IF") && rowCountGuardLength(all, i) > 0)
            guards.insert(i);

    for (int at = 0; at < all.size(); ++at) {
        const Token& t = all[at];
        if (depth == 0 && guards.contains(at) && !first.isEmpty())
            finish();
        if (t.kind == Tok::Punct && t.text == QLatin1String("(")) {
            ++depth;
        } else if (t.kind == Tok::Punct && t.text == QLatin1String(")")) {
            depth = qMax(0, depth - 1);
        } else if (depth == 0 && t.kind == Tok::Punct && t.text == QLatin1String(";")) {
            finish();
            continue;
        } else if (depth == 0 && t.kind == Tok::Word) {
            const QString up = t.text.toUpper();
            const bool starter = up == QLatin1String("UPDATE") || up == QLatin1String("INSERT") ||
                                 up == QLatin1String("DELETE") || up == QLatin1String("SELECT");
            if (starter && !first.isEmpty()) {
                bool continues = false;
                if (const int guard = rowCountGuardLength(current)) {
                    continues = true; // unless something follows the guard already
                    for (int k = guard; k < current.size(); ++k)
                        continues = continues && !isSignificant(current[k]);
                }
                if (up == QLatin1String("SELECT"))
                    continues =
                        (first == QLatin1String("INSERT") && !valuesSeen) ||
                        first == QLatin1String("WITH") || previous == QLatin1String("UNION") ||
                        previous == QLatin1String("ALL") || previous == QLatin1String("EXCEPT") ||
                        previous == QLatin1String("INTERSECT");
                if (!continues)
                    finish();
            }
            if (first.isEmpty())
                first = up;
            if (up == QLatin1String("VALUES"))
                valuesSeen = true;
        }
        current.append(t);
        if (isSignificant(t))
            previous = t.text.toUpper();
    }
    finish();
    return out;
}

// ---- the known forms ----
//
// The SQLite adaptation knows a closed set of the server's forms. Each one is translated to
// what gives the same rows on SQLite; anything that SQLite would read with another meaning
// is refused with a DbError before any statement of the batch is sent.
//
// Forms of the statement itself (class Rewriter):
//   SELECT, INSERT, UPDATE, DELETE          the only statements (anything else is refused)
//   N'text'                                 'text'
//   a + b + ... of texts                    a || b || ...   (numbers keep +; texts mixed
//                                           with numbers or date-times, and a + b where no
//                                           operand's kind is known, are refused)
//   SELECT [DISTINCT] TOP n ...             ... LIMIT n at the end of that select, also in
//                                           a sub-select (TOP in a UNION, TOP PERCENT,
//                                           WITH TIES and TOP outside a SELECT are refused)
//   DELETE t WHERE ...                      DELETE FROM t WHERE ...
//   INSERT t (...) ...                      INSERT INTO t (...) ...
//   a !< b, a !> b                          a >= b, a <= b
//   t WITH (UPDLOCK, HOLDLOCK)              t   (the hints keep another session from
//                                           writing what a check read until the batch
//                                           ends; a batch holds SQLite's write lock from
//                                           its start, so the check already holds there;
//                                           any other hint is refused)
//   CONVERT(char, col, 112) BETWEEN 'yyyyMMdd' AND 'yyyyMMdd', col a date-time column:
//                                           (+col >= 'yyyy-MM-dd' AND +col < the day after
//                                           the last AND the same on col), the same days as
//                                           a range an index on col serves
//   a date-time literal compared with a date-time column (=, <, ..., BETWEEN, IN (...)),
//   set into one or inserted into one by position: the canonical text of sqlDateTime(),
//   whatever form the server would have read (a zero fraction of a second too; '' is the
//   server's 1900-01-01). A text the server could not read as a date-time, a fraction other
//   than zero, and LIKE on a date-time column are refused.
// Functions: the table kFunctions below; a call of any other function is refused.
// Refused outright: the words of kRefusedWords, variables (@x) and temporary tables (#x).
//
// To add a form: a row in kFunctions (with its translation, if SQLite's function of that
// name does not mean the same), or a case in Rewriter for a form of the statement; and a
// row in tests/data/tst_dialect.cpp that runs it on SQLite and compares the rows.

enum class Kind { Unknown, Null, Text, PaddedText, Number, DateTime };

struct Range {
    int begin, end; // tokens [begin, end)
};

struct Call {
    QString name; // as written
    int open = -1, close = -1;
    QVector<Range> args; // none for f()
};

class Rewriter;

struct FunctionForm {
    const char* name; // upper case
    int minArgs, maxArgs;
    Kind (*kind)(const Rewriter&, const Call&);
    // What SQLite is sent; nullptr sends the call as written (SQLite's function of that
    // name means the same).
    QString (*translate)(const Rewriter&, const Call&);
};
const FunctionForm* findFunction(const QString& upperName);

// Words with no meaning, or another one, on SQLite.
const QSet<QString>& refusedWords() {
    static const QSet<QString> words = {
        QStringLiteral("PERCENT"),  QStringLiteral("TIES"),        QStringLiteral("OUTPUT"),
        QStringLiteral("PIVOT"),    QStringLiteral("UNPIVOT"),     QStringLiteral("APPLY"),
        QStringLiteral("OFFSET"),   QStringLiteral("FETCH"),       QStringLiteral("NOLOCK"),
        QStringLiteral("ROWCOUNT"), QStringLiteral("IDENTITY"),    QStringLiteral("DECLARE"),
        QStringLiteral("EXEC"),     QStringLiteral("EXECUTE"),     QStringLiteral("MERGE"),
        QStringLiteral("TRUNCATE"), QStringLiteral("COLLATE"),     QStringLiteral("GO"),
        QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),      QStringLiteral("ROLLBACK"),
        QStringLiteral("TRAN"),     QStringLiteral("TRANSACTION"), QStringLiteral("PRINT"),
        QStringLiteral("LIMIT"),    QStringLiteral("OVER"),        QStringLiteral("IIF")};
    return words;
}

// Words of the language: never a column, never a function (LEFT is one only before '(').
const QSet<QString>& keywords() {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),     QStringLiteral("WHERE"),
        QStringLiteral("AND"),       QStringLiteral("OR"),       QStringLiteral("NOT"),
        QStringLiteral("ON"),        QStringLiteral("JOIN"),     QStringLiteral("INNER"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),    QStringLiteral("FULL"),
        QStringLiteral("OUTER"),     QStringLiteral("CROSS"),    QStringLiteral("AS"),
        QStringLiteral("IN"),        QStringLiteral("LIKE"),     QStringLiteral("BETWEEN"),
        QStringLiteral("IS"),        QStringLiteral("BY"),       QStringLiteral("ORDER"),
        QStringLiteral("GROUP"),     QStringLiteral("HAVING"),   QStringLiteral("ASC"),
        QStringLiteral("DESC"),      QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("UNION"),     QStringLiteral("ALL"),      QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("INSERT"),   QStringLiteral("INTO"),
        QStringLiteral("VALUES"),    QStringLiteral("UPDATE"),   QStringLiteral("SET"),
        QStringLiteral("DELETE"),    QStringLiteral("WHEN"),     QStringLiteral("THEN"),
        QStringLiteral("ELSE"),      QStringLiteral("END"),      QStringLiteral("EXISTS"),
        QStringLiteral("ESCAPE"),    QStringLiteral("WITH"),     QStringLiteral("DEFAULT")};
    return words;
}

bool isCharType(const QString& up) {
    return up == QLatin1String("CHAR") || up == QLatin1String("VARCHAR") ||
           up == QLatin1String("NCHAR") || up == QLatin1String("NVARCHAR");
}
bool isFixedCharType(const QString& up) {
    return up == QLatin1String("CHAR") || up == QLatin1String("NCHAR");
}
bool isDateType(const QString& up) {
    return up == QLatin1String("DATETIME") || up == QLatin1String("SMALLDATETIME") ||
           up == QLatin1String("DATETIME2") || up == QLatin1String("DATE");
}
bool isIntegerType(const QString& up) {
    return up == QLatin1String("INT") || up == QLatin1String("BIGINT") ||
           up == QLatin1String("SMALLINT") || up == QLatin1String("TINYINT");
}
bool isFloatType(const QString& up) {
    return up == QLatin1String("FLOAT") || up == QLatin1String("REAL");
}

// The strftime() format of a style of CONVERT from a date-time to text; empty when unknown.
QString styleFormat(int style) {
    switch (style) {
    case 112:
        return QStringLiteral("%Y%m%d");
    case 102:
        return QStringLiteral("%Y.%m.%d");
    case 111:
        return QStringLiteral("%Y/%m/%d");
    case 23:
        return QStringLiteral("%Y-%m-%d");
    case 20:
    case 120:
        return QStringLiteral("%Y-%m-%d %H:%M:%S");
    case 8:
    case 108:
        return QStringLiteral("%H:%M:%S");
    default:
        return QString();
    }
}
// Styles in which the server reads a text as a date-time year first, as parseSqlDateTime() does.
bool isYearFirstInputStyle(int style) {
    static const QSet<int> styles = {-1, 0, 20, 21, 23, 100, 102, 111, 112, 120, 121, 126};
    return styles.contains(style);
}

// The length of what strftime() makes of a format: %Y gives four characters, the other
// fields two.
int formattedLength(const QString& format) {
    int n = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size())
            n += format[++i] == QLatin1Char('Y') ? 4 : 2;
        else
            ++n;
    }
    return n;
}

QString literalValue(const QString& literal) {
    QString v = literal.mid(1, literal.size() - 2);
    v.replace(QLatin1String("''"), QLatin1String("'"));
    return v;
}
QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// ---- rewriting one statement ----

class Rewriter {
public:
    // `forServer`: only the date-time literals are rewritten, to a form that SQL Server reads
    // alike under every login language; nothing is refused.
    Rewriter(const Tokens& tokens, const ColumnKinds& columns, bool forServer = false)
        : t(tokens), columns(columns), match(tokens.size(), -1), forServer(forServer) {
        QVector<int> open;
        for (int i = 0; i < t.size(); ++i) {
            if (isPunct(t[i], "(")) {
                open.append(i);
            } else if (isPunct(t[i], ")") && !open.isEmpty()) {
                match[open.last()] = i;
                match[i] = open.takeLast();
            }
        }
        if (forServer) {
            findDateLiterals();
            return;
        }
        checkStatement();
        findLockHints();
        findTops();
        findConcatenations();
        findDateLiterals();
        findDayRanges();
    }

    // The statement of a row-count guard, run only when the previous one changed rows.
    QString runGuarded() const {
        const int first = nextSig(0);
        auto topLevel = [&](const char* word) {
            for (int k = 0; k < t.size(); ++k) {
                if (isPunct(t[k], "(") && match[k] > k)
                    k = match[k];
                else if (isWord(t[k], word))
                    return k;
            }
            return -1;
        };
        if (!limitAtEnd.isEmpty())
            refuse(QStringLiteral("IF @@ROWCOUNT > 0 之后的 TOP"));
        if (first >= 0 && isWord(t[first], "INSERT")) {
            const int values = topLevel("VALUES");
            const int open = values < 0 ? -1 : nextSig(values + 1);
            if (open >= 0 && isPunct(t[open], "(") && match[open] > open &&
                nextSig(match[open] + 1) < 0)
                return render(first, values) + QStringLiteral("SELECT ") +
                       render(open + 1, match[open]).trimmed() +
                       QStringLiteral(" WHERE changes() > 0");
        } else if (first >= 0 && isWord(t[first], "UPDATE")) {
            const int where = topLevel("WHERE");
            if (where < 0)
                return render(first, t.size()).trimmed() + QStringLiteral(" WHERE changes() > 0");
            return render(first, where + 1) + QStringLiteral(" (") +
                   render(where + 1, t.size()).trimmed() + QStringLiteral(") AND changes() > 0");
        }
        refuse(QStringLiteral("IF @@ROWCOUNT > 0 之后的语句（只认 INSERT ... VALUES 与 UPDATE）"));
    }

    QString run() const {
        if (forServer)
            return renderForServer();
        QString out = render(0, t.size());
        if (!limitAtEnd.isEmpty())
            out += QStringLiteral(" LIMIT ") + limitAtEnd;
        return out;
    }

    // ---- for the function forms ----

    [[noreturn]] void refuse(const QString& form) const {
        QString statement;
        for (const Token& a : t)
            statement += a.text;
        throw DbError(DbError::Generic, QStringLiteral("SQLite 数据库不支持语句中的写法：") + form +
                                            QStringLiteral("。语句没有执行：") + statement);
    }
    QString written(int begin, int end) const {
        QString s;
        for (int i = begin; i < end; ++i)
            s += t[i].text;
        return s.trimmed();
    }
    QString written(const Call& c) const { return written(c.open - 1, c.close + 1); }
    // The argument as SQLite is sent it.
    QString arg(const Call& c, int n) const {
        return render(c.args[n].begin, c.args[n].end).trimmed();
    }
    // Everything between the call's parentheses, as SQLite is sent it.
    QString inner(const Call& c) const { return render(c.open + 1, c.close); }
    Kind argKind(const Call& c, int n) const { return kindOf(c.args[n].begin, c.args[n].end); }
    // The argument when it is one word (a date part, a type), upper case; else empty.
    QString wordArg(const Call& c, int n) const {
        const int k = nextSig(c.args[n].begin, c.args[n].end);
        if (k < 0 || t[k].kind != Tok::Word || nextSig(k + 1, c.args[n].end) >= 0)
            return QString();
        return t[k].text.toUpper();
    }
    // The argument when it is an integer written as such (a sign allowed).
    bool integerArg(const Call& c, int n, int* value) const {
        int k = nextSig(c.args[n].begin, c.args[n].end);
        bool negative = false;
        if (k >= 0 && isPunct(t[k], "-")) {
            negative = true;
            k = nextSig(k + 1, c.args[n].end);
        }
        if (k < 0 || t[k].kind != Tok::Number || nextSig(k + 1, c.args[n].end) >= 0)
            return false;
        bool ok = false;
        const int v = t[k].text.toInt(&ok);
        *value = negative ? -v : v;
        return ok;
    }
    // A type name with its optional length: char(8), varchar, nvarchar(max) (length 0).
    bool typeName(int begin, int end, QString* type, int* length) const {
        const int k = nextSig(begin, end);
        if (k < 0 || t[k].kind != Tok::Word)
            return false;
        *type = t[k].text.toUpper();
        *length = -1;
        const int open = nextSig(k + 1, end);
        if (open < 0)
            return true;
        if (!isPunct(t[open], "(") || match[open] < 0 || nextSig(match[open] + 1, end) >= 0)
            return false;
        const int n = nextSig(open + 1, match[open]);
        if (n < 0 || nextSig(n + 1, match[open]) >= 0)
            return false;
        if (isWord(t[n], "MAX"))
            *length = 0;
        else if (t[n].kind == Tok::Number)
            *length = t[n].text.toInt();
        else
            return false;
        return true;
    }
    // A date-time argument: a literal becomes the canonical text, an expression stays.
    QString dateTimeArg(const Call& c, int n) const {
        const int lit = soleLiteral(c.args[n].begin, c.args[n].end);
        if (lit >= 0)
            return dateTimeLiteral(lit);
        const Kind kind = argKind(c, n);
        if (kind == Kind::Number || kind == Kind::Text || kind == Kind::PaddedText)
            refuse(written(c) + QStringLiteral("（参数不是日期时间）"));
        return arg(c, n);
    }

    // CONVERT(type, expr, style) and CAST(expr AS type): SQLite's text; refuses what it
    // cannot give the same value. `style` -1: none given.
    QString converted(const Call& c, const QString& type, int length, Range expr, int style) const {
        const Kind from = kindOf(expr.begin, expr.end);
        if (isDateType(type)) {
            if (!isYearFirstInputStyle(style))
                refuse(written(c) + QStringLiteral("（样式 ") + QString::number(style) +
                       QStringLiteral("）"));
            const int lit = soleLiteral(expr.begin, expr.end);
            if (lit >= 0) {
                const QString canonical = dateTimeLiteral(lit);
                return type == QLatin1String("DATE") ? canonical.left(11) + QLatin1Char('\'')
                                                     : canonical;
            }
            if (from == Kind::Number)
                refuse(written(c) + QStringLiteral("（数字转日期）"));
            return (type == QLatin1String("DATE") ? QStringLiteral("date(")
                                                  : QStringLiteral("datetime(")) +
                   render(expr.begin, expr.end).trimmed() + QLatin1Char(')');
        }
        const QString text = render(expr.begin, expr.end).trimmed();
        if (isCharType(type)) {
            QString format;
            // The style formats a date-time; a text or number keeps its characters.
            if (from != Kind::Text && from != Kind::PaddedText && from != Kind::Number) {
                if (style >= 0)
                    format = styleFormat(style);
                if (format.isEmpty())
                    refuse(written(c) + QStringLiteral("（日期转文本的样式 ") +
                           (style < 0 ? QStringLiteral("缺省") : QString::number(style)) +
                           QStringLiteral("）"));
            }
            const int size = length < 0 ? 30 : length; // the server's default length
            QString out = format.isEmpty()
                              ? QStringLiteral("CAST(") + text + QStringLiteral(" AS TEXT)")
                              : QStringLiteral("strftime('") + format + QStringLiteral("', ") +
                                    text + QLatin1Char(')');
            if (size > 0 && (format.isEmpty() || size < formattedLength(format)))
                out = QStringLiteral("substr(") + out + QStringLiteral(", 1, ") +
                      QString::number(size) + QLatin1Char(')');
            return out;
        }
        if (isIntegerType(type))
            return QStringLiteral("CAST(") + text + QStringLiteral(" AS INTEGER)");
        if (isFloatType(type))
            return QStringLiteral("CAST(") + text + QStringLiteral(" AS REAL)");
        refuse(written(c) + QStringLiteral("（类型 ") + type + QStringLiteral("）"));
    }
    // The kind of such a conversion's result.
    Kind convertedKind(const QString& type, int length, Range expr, int style) const {
        if (isDateType(type))
            return Kind::DateTime;
        if (isIntegerType(type) || isFloatType(type))
            return Kind::Number;
        if (!isCharType(type))
            return Kind::Unknown;
        if (!isFixedCharType(type))
            return Kind::Text;
        // char(n) is padded with blanks up to n, unless the formatted date fills it exactly.
        const Kind from = kindOf(expr.begin, expr.end);
        const QString format =
            from == Kind::Text || from == Kind::Number ? QString() : styleFormat(style);
        const int size = length < 0 ? 30 : length;
        return !format.isEmpty() && formattedLength(format) == size ? Kind::Text : Kind::PaddedText;
    }
    // CAST's argument split at its AS: the expression and the type.
    bool castParts(const Call& c, Range* expr, QString* type, int* length) const {
        if (c.args.size() != 1)
            return false;
        int as = -1;
        for (int k = c.args[0].begin; k < c.args[0].end; ++k) {
            if (isPunct(t[k], "(") && match[k] > k)
                k = match[k];
            else if (isWord(t[k], "AS"))
                as = k;
        }
        if (as < 0)
            return false;
        *expr = {c.args[0].begin, as};
        return typeName(as + 1, c.args[0].end, type, length);
    }
    // The style argument of CONVERT, -1 when none; refuses one that is not a number.
    int convertStyle(const Call& c) const {
        int style = -1;
        if (c.args.size() == 3 && !integerArg(c, 2, &style))
            refuse(written(c) + QStringLiteral("（样式不是数字）"));
        return style;
    }

private:
    const Tokens& t;
    const ColumnKinds& columns;
    QVector<int> match;
    QSet<int> concat;                // indexes of '+' that join texts
    QSet<int> dateLiterals;          // literals read as date-times
    QHash<int, int> skip;            // tokens [key, value) left out (a TOP n)
    QHash<int, QString> limitBefore; // ')' that closes a sub-select with TOP -> its count
    QHash<int, QPair<int, QString>> dayRanges; // CONVERT of a day range -> [.., end), its text
    QString limitAtEnd;
    const bool forServer;

    // The statement as written, its date-time literals as "yyyyMMdd HH:mm:ss" (with the
    // fraction of a second when there is one): unseparated, SQL Server reads that form alike
    // under every language and date format. A text it cannot read stays as written.
    QString renderForServer() const {
        static const QRegularExpression fraction(
            QStringLiteral("^(.*[ T][0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2})(\\.[0-9]{1,3})$"));
        QString out;
        for (int i = 0; i < t.size(); ++i) {
            if (dateLiterals.contains(i)) {
                QString v = literalValue(t[i].text).trimmed(), rest;
                const QRegularExpressionMatch m = fraction.match(v);
                if (m.hasMatch()) {
                    v = m.captured(1);
                    rest = m.captured(2);
                }
                const QDateTime when = parseSqlDateTime(v, true);
                if (when.isValid()) {
                    out += quoted(when.toString(QStringLiteral("yyyyMMdd HH:mm:ss")) + rest);
                    continue;
                }
            }
            out += t[i].text;
        }
        return out;
    }

    int nextSig(int i, int end = -1) const {
        if (end < 0)
            end = t.size();
        for (; i >= 0 && i < end; ++i)
            if (isSignificant(t[i]))
                return i;
        return -1;
    }
    int prevSig(int i) const {
        for (--i; i >= 0; --i)
            if (isSignificant(t[i]))
                return i;
        return -1;
    }
    bool isKeyword(const Token& a) const {
        return a.kind == Tok::Word && keywords().contains(a.text.toUpper());
    }
    // The '(' of a call when the word at i names a function, else -1.
    int callOpen(int i, int end) const {
        if (t[i].kind != Tok::Word)
            return -1;
        const int open = nextSig(i + 1, end);
        if (open < 0 || !isPunct(t[open], "(") || match[open] < 0 || match[open] >= end)
            return -1;
        const QString up = t[i].text.toUpper();
        if (findFunction(up))
            return open;
        if (keywords().contains(up) && up != QLatin1String("RIGHT"))
            return -1; // RIGHT(text, n) is a function SQLite does not have
        // INSERT [INTO] table (columns)
        const int before = prevSig(i);
        if (before >= 0 && (isWord(t[before], "INTO") || isWord(t[before], "INSERT")))
            return -1;
        return open;
    }
    Call makeCall(int name, int open) const {
        Call c;
        c.name = t[name].text;
        c.open = open;
        c.close = match[open];
        if (nextSig(open + 1, c.close) >= 0)
            for (const auto& a : arguments(open))
                c.args.append({a.first, a.second});
        return c;
    }

    void checkStatement() const {
        const int first = nextSig(0);
        if (first < 0)
            return;
        static const QSet<QString> statements = {QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                                 QStringLiteral("UPDATE"),
                                                 QStringLiteral("DELETE")};
        if (t[first].kind != Tok::Word || !statements.contains(t[first].text.toUpper()))
            refuse(t[first].text + QStringLiteral(" 语句"));
    }

    // A table's WITH (UPDLOCK, HOLDLOCK), in either order or one of them: left out, with the
    // blank before it. Any other table hint is refused.
    void findLockHints() {
        for (int i = 0; i < t.size(); ++i) {
            if (!isWord(t[i], "WITH"))
                continue;
            const int table = prevSig(i);
            const int open = nextSig(i + 1);
            if (table < 0 || !(t[table].kind == Tok::Name ||
                               (t[table].kind == Tok::Word && !isKeyword(t[table]))))
                continue;
            if (open < 0 || !isPunct(t[open], "(") || match[open] < open)
                continue;
            bool hints = true, wordNext = true;
            for (int k = nextSig(open + 1, match[open]); k >= 0 && hints;
                 k = nextSig(k + 1, match[open])) {
                hints = wordNext ? isWord(t[k], "UPDLOCK") || isWord(t[k], "HOLDLOCK")
                                 : isPunct(t[k], ",");
                wordNext = !wordNext;
            }
            if (!hints || wordNext)
                refuse(QStringLiteral("表提示 ") + written(i, match[open] + 1));
            const int from = i > 0 && t[i - 1].kind == Tok::Space ? i - 1 : i;
            skip.insert(from, match[open] + 1);
        }
    }

    // SELECT [DISTINCT] TOP n: the count moves to a LIMIT at the end of that select.
    void findTops() {
        for (int i = 0; i < t.size(); ++i) {
            if (!isWord(t[i], "SELECT"))
                continue;
            int k = nextSig(i + 1);
            if (k >= 0 && (isWord(t[k], "DISTINCT") || isWord(t[k], "ALL")))
                k = nextSig(k + 1);
            if (k < 0 || !isWord(t[k], "TOP"))
                continue;
            int n = nextSig(k + 1);
            int last = n;
            if (n >= 0 && isPunct(t[n], "(") && match[n] > n) {
                last = match[n];
                n = nextSig(n + 1, match[n]);
                if (n >= 0 && nextSig(n + 1, last) >= 0)
                    n = -1;
            }
            if (n < 0 || t[n].kind != Tok::Number || t[n].text.contains(QLatin1Char('.')))
                refuse(QStringLiteral("TOP 之后不是行数"));
            const int after = nextSig(last + 1);
            if (after >= 0 && (isWord(t[after], "PERCENT") || isWord(t[after], "WITH")))
                refuse(QStringLiteral("TOP ") + t[n].text + QLatin1Char(' ') + t[after].text);
            // The select ends at the ')' around it, or with the statement.
            const int before = prevSig(i);
            const int scopeEnd = before >= 0 && isPunct(t[before], "(") && match[before] > i
                                     ? match[before]
                                     : int(t.size());
            bool compound =
                before >= 0 && (isWord(t[before], "UNION") || isWord(t[before], "ALL") ||
                                isWord(t[before], "EXCEPT") || isWord(t[before], "INTERSECT"));
            for (int j = i; j < scopeEnd && !compound; ++j) {
                if (isPunct(t[j], "(") && match[j] > j)
                    j = match[j];
                else if (isWord(t[j], "UNION") || isWord(t[j], "EXCEPT") ||
                         isWord(t[j], "INTERSECT"))
                    compound = true;
            }
            if (compound)
                refuse(QStringLiteral("UNION 中的 TOP"));
            int to = last + 1;
            if (to < t.size() && t[to].kind == Tok::Space)
                ++to; // the blank after the count
            skip.insert(k, to);
            if (scopeEnd == t.size())
                limitAtEnd = t[n].text;
            else
                limitBefore.insert(scopeEnd, t[n].text);
        }
    }

    // ---- kinds of expressions ----

    Kind columnKind(int i) const {
        QString name = t[i].text;
        if (t[i].kind == Tok::Name)
            name = name.mid(1, name.size() - 2);
        const auto found = columns.constFind(name.toLower());
        if (found == columns.constEnd())
            return Kind::Unknown;
        switch (*found) {
        case ColumnKind::Text:
            return Kind::Text;
        case ColumnKind::Number:
            return Kind::Number;
        case ColumnKind::DateTime:
            return Kind::DateTime;
        }
        return Kind::Unknown;
    }

    // The index just after a CASE ... END that starts at i, or -1.
    int caseEnd(int i) const {
        int level = 0;
        for (int k = i; k < t.size(); ++k) {
            if (isPunct(t[k], "(") && match[k] > k)
                k = match[k];
            else if (isWord(t[k], "CASE"))
                ++level;
            else if (isWord(t[k], "END") && --level == 0)
                return k + 1;
        }
        return -1;
    }

    static Kind combined(const QVector<Kind>& kinds) {
        Kind out = Kind::Unknown;
        for (Kind k : kinds) {
            if (k == Kind::Unknown || k == Kind::Null)
                continue;
            if (out == Kind::Unknown)
                out = k;
            else if (out != k)
                return (out == Kind::Text && k == Kind::PaddedText) ||
                               (out == Kind::PaddedText && k == Kind::Text)
                           ? Kind::PaddedText
                           : Kind::Unknown;
        }
        return out;
    }

    // The kind of a CASE: that of its results.
    Kind caseKind(int i, int end) const {
        QVector<Kind> results;
        for (int k = i + 1; k < end - 1; ++k) {
            if (isPunct(t[k], "(") && match[k] > k) {
                k = match[k];
            } else if (isWord(t[k], "CASE")) {
                k = caseEnd(k) - 1;
                if (k < 0)
                    break;
            } else if (isWord(t[k], "THEN") || isWord(t[k], "ELSE")) {
                const Chain c = parseChain(nextSig(k + 1, end - 1), end - 1);
                results << chainKind(c);
            }
        }
        return combined(results);
    }

    // One operand starting at i: its end (exclusive), or -1 when none starts there.
    int parseOperand(int i, int limit, Kind* kind) const {
        *kind = Kind::Unknown;
        if (i < 0 || i >= limit)
            return -1;
        const Token& a = t[i];
        if (isPunct(a, "-") || isPunct(a, "+")) {
            const int end = parseOperand(nextSig(i + 1, limit), limit, kind);
            *kind = Kind::Number;
            return end;
        }
        if (a.kind == Tok::Word && a.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
            i + 1 < limit && t[i + 1].kind == Tok::Literal) {
            *kind = Kind::Text;
            return i + 2;
        }
        if (a.kind == Tok::Literal) {
            *kind = Kind::Text;
            return i + 1;
        }
        if (a.kind == Tok::Number) {
            *kind = Kind::Number;
            return i + 1;
        }
        if (isPunct(a, "(")) {
            if (match[i] < 0 || match[i] >= limit)
                return -1;
            int inner = nextSig(i + 1, match[i]);
            if (inner >= 0 && isWord(t[inner], "SELECT")) {
                inner = nextSig(inner + 1, match[i]);
                if (inner >= 0 && isWord(t[inner], "DISTINCT"))
                    inner = nextSig(inner + 1, match[i]);
                if (inner >= 0 && skip.contains(inner))
                    inner = nextSig(skip.value(inner), match[i]);
            }
            if (inner >= 0)
                *kind = chainKind(parseChain(inner, match[i]));
            return match[i] + 1;
        }
        if (isWord(a, "CASE")) {
            const int end = caseEnd(i);
            if (end < 0 || end > limit)
                return -1;
            *kind = caseKind(i, end);
            return end;
        }
        if (isWord(a, "NULL")) {
            *kind = Kind::Null;
            return i + 1;
        }
        if ((a.kind == Tok::Word && !isKeyword(a)) || a.kind == Tok::Name) {
            const int open = callOpen(i, limit);
            if (open >= 0) {
                const FunctionForm* form = findFunction(a.text.toUpper());
                if (form) {
                    const Call c = makeCall(i, open);
                    if (c.args.size() >= form->minArgs && c.args.size() <= form->maxArgs)
                        *kind = form->kind(*this, c);
                }
                return match[open] + 1;
            }
            int k = i;
            // dotted names: 表.列, [表].[列]
            while (k + 2 < limit && isPunct(t[k + 1], ".") &&
                   (t[k + 2].kind == Tok::Word || t[k + 2].kind == Tok::Name))
                k += 2;
            *kind = columnKind(k);
            return k + 1;
        }
        return -1;
    }

    struct Chain {
        QVector<int> pluses;
        bool otherOperator = false;
        QVector<Kind> kinds;
    };

    // operand (op operand)... from i, op one of + - * / %.
    Chain parseChain(int i, int limit) const {
        Chain c;
        while (true) {
            Kind kind;
            const int end = parseOperand(i, limit, &kind);
            if (end < 0)
                break;
            c.kinds << kind;
            const int op = nextSig(end, limit);
            if (op < 0 || t[op].kind != Tok::Punct)
                break;
            if (t[op].text == QLatin1String("+"))
                c.pluses << op;
            else if (t[op].text == QLatin1String("-") || t[op].text == QLatin1String("*") ||
                     t[op].text == QLatin1String("/") || t[op].text == QLatin1String("%"))
                c.otherOperator = true;
            else
                break;
            i = nextSig(op + 1, limit);
        }
        return c;
    }

    // The server's + joins texts and adds numbers; SQLite's + only adds. A chain is a
    // concatenation when its operands are texts (those of unknown kind taken to be texts
    // too), an addition when they are numbers; anything else is refused.
    Kind chainKind(const Chain& c) const {
        if (c.pluses.isEmpty() && !c.otherOperator)
            return c.kinds.value(0, Kind::Unknown);
        bool text = false, padded = false, number = false, date = false;
        for (Kind k : c.kinds) {
            text = text || k == Kind::Text;
            padded = padded || k == Kind::PaddedText;
            number = number || k == Kind::Number;
            date = date || k == Kind::DateTime;
        }
        if (date)
            refuse(QStringLiteral("日期时间的加减"));
        if (c.otherOperator) {
            if (text || padded)
                refuse(QStringLiteral("文本与数字的混合运算"));
            return Kind::Number;
        }
        if ((text || padded) && number)
            refuse(QStringLiteral("文本与数字相加"));
        if (padded)
            refuse(QStringLiteral("拼接定长 char 转换的结果（SQL Server 在其后补空格）"));
        if (text)
            return Kind::Text;
        if (number)
            return Kind::Number;
        refuse(QStringLiteral("无法判断类型的 +（拼接文本还是数字相加）"));
    }

    Kind kindOf(int begin, int end) const {
        const int i = nextSig(begin, end);
        if (i < 0)
            return Kind::Unknown;
        const Chain c = parseChain(i, end);
        return chainKind(c);
    }

    bool endsOperand(int i) const {
        const Token& a = t[i];
        return a.kind == Tok::Literal || a.kind == Tok::Number || a.kind == Tok::Name ||
               isPunct(a, ")") || isWord(a, "END") || isWord(a, "NULL") ||
               (a.kind == Tok::Word && !isKeyword(a));
    }
    static bool isArithmetic(const Token& a) {
        return a.kind == Tok::Punct &&
               (a.text == QLatin1String("+") || a.text == QLatin1String("-") ||
                a.text == QLatin1String("*") || a.text == QLatin1String("/") ||
                a.text == QLatin1String("%"));
    }

    // Every chain with a + is typed; the + of a text chain become ||.
    void findConcatenations() {
        for (int i = 0; i < t.size(); ++i) {
            if (!isSignificant(t[i]))
                continue;
            const int before = prevSig(i);
            if (before >= 0 && (endsOperand(before) || isArithmetic(t[before])))
                continue; // not where an expression starts
            const Chain c = parseChain(i, t.size());
            if (c.pluses.isEmpty())
                continue;
            if (chainKind(c) == Kind::Text)
                for (int k : c.pluses)
                    concat.insert(k);
        }
    }

    // ---- day ranges ----

    // CONVERT(char, column, 112) BETWEEN 'yyyyMMdd' AND 'yyyyMMdd' on a date-time column picks
    // the rows whose day lies in the range. The same rows as a range of the column itself,
    // which an index on the column serves:
    //   (+column >= 'D1' AND +column < 'D2' AND column >= 'D1' AND column < 'D2')
    // D1 the first day 'yyyy-MM-dd', D2 the day after the last. Times are stored as
    // "yyyy-MM-dd HH:mm:ss" (a day alone as "yyyy-MM-dd"), which sort as they count; a null
    // matches neither form. The range stands twice: on the column itself, for an index to
    // seek (the terms it serves are not tested again), and first as plain texts (+column has
    // no affinity), which a scan tests cheaply: comparing the column itself tries every
    // stored time as a number first (a DATETIME column's affinity is numeric), which costs
    // three times the scan. Anything else (another style, a char shorter than the day, NOT
    // BETWEEN, an operand of an operator, a text that is not a day) keeps the strftime()
    // form.
    void findDayRanges() {
        static const QRegularExpression day(QStringLiteral("^[0-9]{8}$"));
        auto dayOf = [&](int lit, QDate* out) {
            const QString v = literalValue(t[lit].text);
            if (!day.match(v).hasMatch())
                return false;
            *out = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
            return out->isValid();
        };
        for (int i = 0; i < t.size(); ++i) {
            if (!isWord(t[i], "CONVERT"))
                continue;
            const int open = nextSig(i + 1);
            if (open < 0 || !isPunct(t[open], "(") || match[open] < 0)
                continue;
            const auto args = arguments(open);
            if (args.size() != 3)
                continue;
            QString type;
            int length = -1, style = -1;
            if (!typeName(args[0].first, args[0].second, &type, &length) || !isCharType(type) ||
                (length > 0 && length < 8))
                continue;
            Call c;
            c.open = open;
            c.close = match[open];
            for (const auto& a : args)
                c.args.append({a.first, a.second});
            if (!integerArg(c, 2, &style) || style != 112)
                continue;
            // The column, maybe with its table: 表.列
            int k = nextSig(args[1].first, args[1].second);
            if (k < 0 || (t[k].kind != Tok::Word && t[k].kind != Tok::Name) || isKeyword(t[k]))
                continue;
            while (k + 2 < args[1].second && isPunct(t[k + 1], ".") &&
                   (t[k + 2].kind == Tok::Word || t[k + 2].kind == Tok::Name))
                k += 2;
            if (nextSig(k + 1, args[1].second) >= 0 || columnKind(k) != Kind::DateTime)
                continue;
            const int before = prevSig(i);
            if (before >= 0 && (isArithmetic(t[before]) || isPunct(t[before], "||")))
                continue;
            const int between = nextSig(c.close + 1);
            if (between < 0 || !isWord(t[between], "BETWEEN"))
                continue;
            const int low = literalAt(nextSig(between + 1));
            const int andAt = low < 0 ? -1 : nextSig(low + 1);
            if (andAt < 0 || !isWord(t[andAt], "AND"))
                continue;
            const int high = literalAt(nextSig(andAt + 1));
            if (high < 0)
                continue;
            const int after = nextSig(high + 1);
            if (after >= 0 && (isArithmetic(t[after]) || isPunct(t[after], "||")))
                continue;
            QDate first, last;
            if (!dayOf(low, &first) || !dayOf(high, &last) || last.year() >= 9999)
                continue;
            const QString column = written(args[1].first, args[1].second);
            const QString format = QStringLiteral("yyyy-MM-dd");
            const QString range = column + QStringLiteral(" >= ") +
                                  quoted(first.toString(format)) + QStringLiteral(" AND ") +
                                  column + QStringLiteral(" < ") +
                                  quoted(last.addDays(1).toString(format));
            dayRanges.insert(i, {high + 1, QStringLiteral("(+") +
                                               QString(range).replace(QStringLiteral(" AND "),
                                                                      QStringLiteral(" AND +")) +
                                               QStringLiteral(" AND ") + range +
                                               QLatin1Char(')')});
        }
    }

    // ---- date-time literals ----

    bool namesDateColumn(int i) const {
        return i >= 0 && (t[i].kind == Tok::Word || t[i].kind == Tok::Name) && !isKeyword(t[i]) &&
               columnKind(i) == Kind::DateTime;
    }
    // The literal at i (an N prefix allowed) or -1.
    int literalAt(int i) const {
        if (i >= 0 && t[i].kind == Tok::Word &&
            t[i].text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 && i + 1 < t.size() &&
            t[i + 1].kind == Tok::Literal)
            return i + 1;
        return i >= 0 && t[i].kind == Tok::Literal ? i : -1;
    }

    // Literals the server reads as date-times: compared with a date-time column (=, <, ...,
    // BETWEEN ... AND ..., IN (...)), set into one, or inserted into one by position.
    void findDateLiterals() {
        static const QSet<QString> comparisons = {
            QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
            QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
            QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
        for (int i = 0; i < t.size(); ++i) {
            if (t[i].kind == Tok::Punct && comparisons.contains(t[i].text)) {
                const int left = prevSig(i), right = nextSig(i + 1);
                if (namesDateColumn(left) && literalAt(right) >= 0)
                    dateLiterals.insert(literalAt(right));
                else if (namesDateColumn(right) && left >= 0 && t[left].kind == Tok::Literal)
                    dateLiterals.insert(left);
                continue;
            }
            int column = prevSig(i);
            if (column >= 0 && isWord(t[column], "NOT"))
                column = prevSig(column);
            if (!namesDateColumn(column))
                continue;
            if (isWord(t[i], "BETWEEN")) {
                const int low = literalAt(nextSig(i + 1));
                if (low >= 0)
                    dateLiterals.insert(low);
                const int andAt = nextSig((low >= 0 ? low : i) + 1);
                if (low >= 0 && andAt >= 0 && isWord(t[andAt], "AND")) {
                    const int high = literalAt(nextSig(andAt + 1));
                    if (high >= 0)
                        dateLiterals.insert(high);
                }
            } else if (isWord(t[i], "IN")) {
                const int open = nextSig(i + 1);
                if (open < 0 || !isPunct(t[open], "(") || match[open] < 0)
                    continue;
                for (const auto& r : arguments(open)) {
                    const int lit = soleLiteral(r.first, r.second);
                    if (lit >= 0)
                        dateLiterals.insert(lit);
                }
            } else if (isWord(t[i], "LIKE") && !forServer) {
                refuse(QStringLiteral("日期时间列的 LIKE（SQL Server 按另一种文本格式比较）"));
            }
        }
        // INSERT [INTO] table (columns) VALUES (values)
        int k = nextSig(0);
        if (k < 0 || !isWord(t[k], "INSERT"))
            return;
        k = nextSig(k + 1);
        if (k >= 0 && isWord(t[k], "INTO"))
            k = nextSig(k + 1);
        while (k >= 0 && (t[k].kind == Tok::Word || t[k].kind == Tok::Name || isPunct(t[k], ".")))
            k = nextSig(k + 1);
        if (k < 0 || !isPunct(t[k], "(") || match[k] < 0)
            return;
        const auto names = arguments(k);
        int v = nextSig(match[k] + 1);
        if (v < 0 || !isWord(t[v], "VALUES"))
            return;
        v = nextSig(v + 1);
        if (v < 0 || !isPunct(t[v], "(") || match[v] < 0)
            return;
        const auto values = arguments(v);
        for (int c = 0; c < names.size() && c < values.size(); ++c) {
            const int name = nextSig(names[c].first, names[c].second);
            const int lit = soleLiteral(values[c].first, values[c].second);
            if (lit >= 0 && namesDateColumn(name) && nextSig(name + 1, names[c].second) < 0)
                dateLiterals.insert(lit);
        }
    }

    // A literal the server reads as a date-time, in the canonical form; refuses a text the
    // server could not read, or one with a fraction of a second (stored times are whole
    // seconds).
    QString dateTimeLiteral(int lit) const {
        QString v = literalValue(t[lit].text).trimmed();
        if (v.isEmpty())
            return quoted(QStringLiteral("1900-01-01 00:00:00")); // the server's empty date
        static const QRegularExpression fraction(
            QStringLiteral("^(.*[ T][0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2})\\.([0-9]{1,3})$"));
        const QRegularExpressionMatch m = fraction.match(v);
        if (m.hasMatch()) {
            if (m.captured(2).toInt() != 0)
                refuse(QStringLiteral("带毫秒的日期时间 ") + t[lit].text);
            v = m.captured(1);
        }
        const QDateTime when = parseSqlDateTime(v, true);
        if (!when.isValid())
            refuse(QStringLiteral("不是日期时间的文本 ") + t[lit].text);
        return quoted(sqlDateTime(when));
    }

    // The arguments of a call whose '(' is at open: ranges [begin, end) split at top-level commas.
    QVector<QPair<int, int>> arguments(int open) const {
        QVector<QPair<int, int>> out;
        int begin = open + 1;
        for (int k = open + 1; k < match[open]; ++k) {
            if (isPunct(t[k], "(") && match[k] > k) {
                k = match[k];
            } else if (isPunct(t[k], ",")) {
                out.append({begin, k});
                begin = k + 1;
            }
        }
        out.append({begin, match[open]});
        return out;
    }

    // The single text literal that makes up [begin, end) (an N prefix allowed), or -1.
    int soleLiteral(int begin, int end) const {
        int k = nextSig(begin, end);
        if (k >= 0 && t[k].kind == Tok::Word &&
            t[k].text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 && k + 1 < end &&
            t[k + 1].kind == Tok::Literal)
            ++k;
        if (k < 0 || t[k].kind != Tok::Literal)
            return -1;
        return nextSig(k + 1, end) < 0 ? k : -1;
    }

    QString render(int begin, int end) const {
        QString out;
        const int firstSig = nextSig(0);
        for (int i = begin; i < end; ++i) {
            if (dayRanges.contains(i)) {
                const auto& range = dayRanges[i];
                out += range.second;
                i = range.first - 1;
                continue;
            }
            if (skip.contains(i)) {
                i = skip.value(i) - 1;
                continue;
            }
            const Token& a = t[i];
            if (limitBefore.contains(i))
                out += QStringLiteral(" LIMIT ") + limitBefore.value(i);
            if (a.kind == Tok::Word) {
                const QString up = a.text.toUpper();
                if (up == QLatin1String("N") && i + 1 < end && t[i + 1].kind == Tok::Literal)
                    continue; // N'...' is a plain text literal
                if (refusedWords().contains(up) || up == QLatin1String("TOP"))
                    refuse(a.text);
                if (a.text.startsWith(QLatin1Char('@')) || a.text.startsWith(QLatin1Char('#')))
                    refuse(a.text);
                const int open = callOpen(i, end);
                if (open >= 0) {
                    const FunctionForm* form = findFunction(up);
                    if (!form)
                        refuse(QStringLiteral("函数 ") + a.text + QStringLiteral("()"));
                    const Call c = makeCall(i, open);
                    if (c.args.size() < form->minArgs || c.args.size() > form->maxArgs)
                        refuse(written(c) + QStringLiteral("（参数个数）"));
                    out += form->translate
                               ? form->translate(*this, c)
                               : a.text + QLatin1Char('(') + inner(c) + QLatin1Char(')');
                    i = c.close;
                    continue;
                }
                if (i == firstSig &&
                    (up == QLatin1String("DELETE") || up == QLatin1String("INSERT"))) {
                    const char* second = up == QLatin1String("DELETE") ? "FROM" : "INTO";
                    const int next = nextSig(i + 1);
                    if (next >= 0 && !isWord(t[next], second)) {
                        out += up + QLatin1Char(' ') + QLatin1String(second);
                        continue;
                    }
                }
            } else if (a.kind == Tok::Literal && dateLiterals.contains(i)) {
                out += dateTimeLiteral(i);
                continue;
            } else if (isPunct(a, "+") && concat.contains(i)) {
                out += QStringLiteral("||");
                continue;
            } else if (isPunct(a, "!<")) {
                out += QStringLiteral(">=");
                continue;
            } else if (isPunct(a, "!>")) {
                out += QStringLiteral("<=");
                continue;
            }
            out += a.text;
        }
        return out;
    }
};

// ---- the function forms ----

Kind textKind(const Rewriter&, const Call&) {
    return Kind::Text;
}
Kind numberKind(const Rewriter&, const Call&) {
    return Kind::Number;
}
Kind dateTimeKind(const Rewriter&, const Call&) {
    return Kind::DateTime;
}
// The kind of the first argument whose kind is known.
Kind argumentKind(const Rewriter& r, const Call& c) {
    for (int i = 0; i < c.args.size(); ++i) {
        const Kind k = r.argKind(c, i);
        if (k != Kind::Unknown && k != Kind::Null)
            return k;
    }
    return Kind::Unknown;
}

Kind convertKind(const Rewriter& r, const Call& c) {
    QString type;
    int length = -1, style = -1;
    if (!r.typeName(c.args[0].begin, c.args[0].end, &type, &length))
        return Kind::Unknown;
    if (c.args.size() == 3 && !r.integerArg(c, 2, &style))
        return Kind::Unknown;
    return r.convertedKind(type, length, c.args[1], style);
}
// CONVERT(type[(n)], expr[, style])
QString convertCall(const Rewriter& r, const Call& c) {
    QString type;
    int length = -1;
    if (!r.typeName(c.args[0].begin, c.args[0].end, &type, &length))
        r.refuse(r.written(c) + QStringLiteral("（类型）"));
    return r.converted(c, type, length, c.args[1], r.convertStyle(c));
}

Kind castKind(const Rewriter& r, const Call& c) {
    Range expr{};
    QString type;
    int length = -1;
    return r.castParts(c, &expr, &type, &length) ? r.convertedKind(type, length, expr, -1)
                                                 : Kind::Unknown;
}
// CAST(expr AS type[(n)])
QString castCall(const Rewriter& r, const Call& c) {
    Range expr{};
    QString type;
    int length = -1;
    if (!r.castParts(c, &expr, &type, &length))
        r.refuse(r.written(c));
    return r.converted(c, type, length, expr, -1);
}

// LEN(x): the length without trailing blanks.
QString lenCall(const Rewriter& r, const Call& c) {
    return QStringLiteral("length(rtrim(") + r.inner(c) + QStringLiteral("))");
}

// ISNULL(a, b)
QString isnullCall(const Rewriter& r, const Call& c) {
    return QStringLiteral("ifnull(") + r.inner(c) + QLatin1Char(')');
}

// GETDATE(): the local time.
QString getdateCall(const Rewriter&, const Call&) {
    return QStringLiteral("datetime('now', 'localtime')");
}

// LEFT(text, n)
QString leftCall(const Rewriter& r, const Call& c) {
    if (r.argKind(c, 0) == Kind::DateTime)
        r.refuse(r.written(c) + QStringLiteral("（日期时间按 SQL Server 的文本格式截取）"));
    int n = 0;
    if (r.integerArg(c, 1, &n) && n < 0)
        r.refuse(r.written(c) + QStringLiteral("（长度为负）"));
    return QStringLiteral("substr(") + r.arg(c, 0) + QStringLiteral(", 1, ") + r.arg(c, 1) +
           QLatin1Char(')');
}

// DATEADD(part, n, date) for days, weeks, hours, minutes and seconds; months and years are
// refused, as SQLite runs over the end of a shorter month where the server stops at it.
QString dateaddCall(const Rewriter& r, const Call& c) {
    const QString part = r.wordArg(c, 0);
    static const QHash<QString, QPair<QString, int>> units = {
        {QStringLiteral("DAY"), {QStringLiteral("days"), 1}},
        {QStringLiteral("DD"), {QStringLiteral("days"), 1}},
        {QStringLiteral("D"), {QStringLiteral("days"), 1}},
        {QStringLiteral("WEEK"), {QStringLiteral("days"), 7}},
        {QStringLiteral("WK"), {QStringLiteral("days"), 7}},
        {QStringLiteral("WW"), {QStringLiteral("days"), 7}},
        {QStringLiteral("HOUR"), {QStringLiteral("hours"), 1}},
        {QStringLiteral("HH"), {QStringLiteral("hours"), 1}},
        {QStringLiteral("MINUTE"), {QStringLiteral("minutes"), 1}},
        {QStringLiteral("MI"), {QStringLiteral("minutes"), 1}},
        {QStringLiteral("N"), {QStringLiteral("minutes"), 1}},
        {QStringLiteral("SECOND"), {QStringLiteral("seconds"), 1}},
        {QStringLiteral("SS"), {QStringLiteral("seconds"), 1}},
        {QStringLiteral("S"), {QStringLiteral("seconds"), 1}}};
    const auto unit = units.constFind(part);
    if (unit == units.constEnd())
        r.refuse(r.written(c) + QStringLiteral("（时间单位 ") + part + QStringLiteral("）"));
    const QString count = QStringLiteral("CAST(") + r.arg(c, 1) + QStringLiteral(" AS INTEGER)");
    const QString amount =
        unit->second == 1 ? count : QLatin1Char('(') + count + QStringLiteral(" * 7)");
    return QStringLiteral("datetime(") + r.dateTimeArg(c, 2) + QStringLiteral(", ") + amount +
           QStringLiteral(" || ' ") + unit->first + QStringLiteral("')");
}

// Every function the adaptation knows. A row without a translation is sent as written,
// SQLite's function of that name meaning the same.
const FunctionForm kFunctions[] = {
    {"CONVERT", 2, 3, convertKind, convertCall},  {"CAST", 1, 1, castKind, castCall},
    {"LEN", 1, 1, numberKind, lenCall},           {"ISNULL", 2, 2, argumentKind, isnullCall},
    {"GETDATE", 0, 0, dateTimeKind, getdateCall}, {"LEFT", 2, 2, textKind, leftCall},
    {"DATEADD", 3, 3, dateTimeKind, dateaddCall}, {"COUNT", 1, 1, numberKind, nullptr},
    {"SUM", 1, 1, numberKind, nullptr},           {"MAX", 1, 1, argumentKind, nullptr},
    {"MIN", 1, 1, argumentKind, nullptr},         {"ABS", 1, 1, numberKind, nullptr},
    {"UPPER", 1, 1, textKind, nullptr},           {"LOWER", 1, 1, textKind, nullptr},
    {"LTRIM", 1, 1, textKind, nullptr},           {"RTRIM", 1, 1, textKind, nullptr},
};

const FunctionForm* findFunction(const QString& upperName) {
    for (const FunctionForm& f : kFunctions)
        if (upperName == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// The batch is sent whole, as one text; only its date-time literals change (see
// Rewriter::renderForServer()).
class SqlServerDialect : public Dialect {
public:
    explicit SqlServerDialect(const ColumnKinds& columns) {
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            if (it.value() == ColumnKind::DateTime)
                m_columns.insert(it.key().toLower(), it.value());
    }
    Engine engine() const override { return Engine::SqlServer; }
    QStringList statements(const QString& batch) const override {
        if (batch.trimmed().isEmpty())
            return {};
        if (m_columns.isEmpty())
            return {batch};
        QStringList out;
        bool changed = false;
        for (const Tokens& statement : splitStatements(tokenize(batch))) {
            out.append(Rewriter(statement, m_columns, true).run());
            QString written;
            for (const Token& a : statement)
                written += a.text;
            changed = changed || out.last() != written;
        }
        return {changed ? out.join(QLatin1Char('\n')) : batch};
    }

private:
    ColumnKinds m_columns;
};

class SqliteDialect : public Dialect {
public:
    explicit SqliteDialect(const ColumnKinds& columns) {
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            m_columns.insert(it.key().toLower(), it.value());
    }
    Engine engine() const override { return Engine::Sqlite; }
    QStringList statements(const QString& batch) const override {
        QStringList out;
        for (const Tokens& statement : splitStatements(tokenize(batch))) {
            const int guard = rowCountGuardLength(statement);
            if (guard > 0) {
                const Tokens guarded = statement.mid(guard);
                out.append(Rewriter(guarded, m_columns).runGuarded());
            } else {
                out.append(Rewriter(statement, m_columns).run());
            }
        }
        return out;
    }

private:
    ColumnKinds m_columns;
};

} // namespace

std::unique_ptr<Dialect> makeDialect(Engine engine, const ColumnKinds& columns) {
    switch (engine) {
    case Engine::Sqlite:
        return std::make_unique<SqliteDialect>(columns);
    case Engine::SqlServer:
        return std::make_unique<SqlServerDialect>(columns);
    case Engine::None:
        break;
    }
    return nullptr;
}

std::unique_ptr<Dialect> makeDialect(Engine engine, const QStringList& dateTimeColumns) {
    ColumnKinds columns;
    for (const QString& c : dateTimeColumns)
        columns.insert(c.toLower(), ColumnKind::DateTime);
    return makeDialect(engine, columns);
}

} // namespace desk
