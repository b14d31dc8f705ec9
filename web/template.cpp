/*
 * Fills the placeholders of HTML, CSS and JSON templates with named values, each escaped or
 * checked for the language it lands in. Values are stored first, with text() or code(); fill()
 * then strips the template's comments, rejects leftover CMake placeholders and replaces each
 * {{name}}. The stored values carry over from one fill() to the next and remember whether they
 * were used, so checkAllUsed() belongs after the last template. A mismatch between templates and
 * values ends in an exception, not in a half-filled text.
 */
#include "web/template.h"

#include "form/layoutjson.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vessmar::web {

namespace {

// Text for HTML content and attribute values.
std::string htmlEscaped(std::string_view text) {
    // Going through the source text once keeps the "&" of an inserted entity from being escaped
    // again. An apostrophe stays as it is, so a filled attribute needs double quotes around its
    // value.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Plain text goes into CSS only where it needs no escaping there: sizes, colours.
bool isCssSafe(std::string_view text) {
    // Quotes, semicolons, braces, slashes and backslashes are refused, so a value can neither end
    // its declaration nor open a comment. "rgba(0, 0, 0, 0.3)" passes, and so does an empty text.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(" #.,()%-").find(c) != std::string_view::npos;
    });
}

// A letter, a digit or "_": what a placeholder's name is made of.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A comment's text that is one placeholder, blanks around it aside, or npos.
std::size_t placeholderLength(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos || !text.substr(start).starts_with("{{"))
        return std::string_view::npos;
    std::size_t end = start + 2;
    while (end < text.size() && isNameCharacter(text[end]))
        ++end;
    // For " {{width}} " start is 1 and end stops at 8, so the length is 9: braces and name without
    // the blanks. An empty name or a line break around the braces makes it an ordinary comment.
    if (end == start + 2 || text.compare(end, 2, "}}") != 0 ||
        text.find_first_not_of(" \t", end + 2) != std::string_view::npos)
        return std::string_view::npos;
    return end + 2 - start;
}

// A CMake placeholder, @NAME@, is filled by configure_file before this program runs; one
// left over means that a template skipped it.
void rejectCMakePlaceholders(std::string_view file, std::string_view text) {
    for (std::size_t at = text.find('@'); at != std::string_view::npos;
         at = text.find('@', at + 1)) {
        // A CSS at-rule passes: the name in "@media (" ends at a blank, not at a second "@".
        std::size_t end = at + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (end > at + 1 && end < text.size() && text[end] == '@')
            throw TemplateError(file, "the CMake placeholder " +
                                          std::string(text.substr(at, end + 1 - at)) +
                                          " is not filled: only configure_file fills it");
    }
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has left the stream failed. An empty file passes and gives an empty
    // text.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

// The file's name without its folder.
std::string fileName(std::string_view path) {
    // Without a slash, npos + 1 is 0 and the whole path is the name.
    return std::string(path.substr(path.find_last_of('/') + 1));
}

} // namespace

// The result includes its quotation marks, which isCssSafe refuses, so it enters a stylesheet
// through code(), not text().
std::string cssString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Works line by line: a line left blank by removing its comments vanishes with its newline, while
// a line that was blank already stays. Line breaks inside a comment go with it, which joins the
// text on either side into one line.
std::string withoutComments(const Template &source) {
    if (source.language == Language::Json)
        return source.text;
    const std::string_view open = source.language == Language::Html ? "<!--" : "/*";
    const std::string_view close = source.language == Language::Html ? "-->" : "*/";
    const std::string_view text = source.text;
    std::string out;
    std::string line;
    bool hadComment = false;
    const auto endLine = [&](bool newline) {
        if (hadComment) {
            // On a line of blanks alone, npos + 1 is 0 and the erase empties it.
            line.erase(line.find_last_not_of(" \t") + 1);
            if (line.empty())
                newline = false;
        }
        out += line;
        if (newline)
            out += '\n';
        line.clear();
        hadComment = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(open)) {
            const std::size_t end = text.find(close, i + open.size());
            if (end == std::string_view::npos)
                throw TemplateError(source.file, "a comment without its end");
            const std::string_view inside = text.substr(i + open.size(), end - i - open.size());
            if (source.language == Language::Css) {
                if (const std::size_t length = placeholderLength(inside);
                    length != std::string_view::npos) {
                    line += inside.substr(inside.find('{'), length);
                    i = end + close.size();
                    continue;
                }
            }
            // The blanks before a comment after text go with it.
            if (line.find_first_not_of(" \t") != std::string::npos)
                line.erase(line.find_last_not_of(" \t") + 1);
            i = end + close.size();
            hadComment = true;
        } else if (source.language == Language::Css && text.substr(i).starts_with("{{")) {
            throw TemplateError(source.file, "a placeholder in CSS is written in a comment, "
                                             "/*{{name}}*/: " +
                                                 std::string(text.substr(i, 24)));
        } else if (text[i] == '\n') {
            endLine(true);
            ++i;
        } else {
            line += text[i++];
        }
    }
    // The last line may lack a newline, and none is added to it.
    if (!line.empty() || hadComment)
        endLine(false);
    return out;
}

Template readTemplate(const std::string &path, Language language) {
    if (!path.ends_with(".in"))
        throw std::runtime_error("a template's name ends in \".in\": " + path);
    return {fileName(path), language, readFile(path)};
}

void Values::text(std::string name, std::string value) {
    m_values[std::move(name)] = {std::nullopt, std::move(value), false};
}

void Values::code(std::string name, Language language, std::string value) {
    m_values[std::move(name)] = {language, std::move(value), false};
}

std::string Values::fill(const Template &source) {
    const std::string text = withoutComments(source);
    // Comments are gone by now, so an @NAME@ or a {{name}} mentioned in one is neither an error
    // nor a use.
    rejectCMakePlaceholders(source.file, text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", from)) {
        std::size_t end = at + 2;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (end == at + 2 || text.compare(end, 2, "}}") != 0)
            throw TemplateError(source.file, "\"{{\" without a name and \"}}\" after it: " +
                                                 text.substr(at, 24));
        const std::string name = text.substr(at + 2, end - at - 2);
        const auto value = m_values.find(name);
        if (value == m_values.end())
            throw TemplateError(source.file, "unknown placeholder {{" + name + "}}");
        out.append(text, from, at - from);
        out += written(source, name, value->second);
        value->second.used = true;
        // The search resumes in the template after the placeholder, so a "{{" inside an inserted
        // value is never expanded.
        from = end + 2;
    }
    out.append(text, from);
    return out;
}

void Values::checkAllUsed(std::string_view where) const {
    for (const auto &[name, value] : m_values)
        if (!value.used)
            throw TemplateError(where, "no placeholder {{" + name + "}}");
}

std::string Values::written(const Template &source, const std::string &name, const Value &value) {
    // A value with a language is code and goes in unescaped, hence only into a template of that
    // same language. Plain text has none and is treated as the template's language requires.
    if (value.language) {
        if (*value.language != source.language)
            throw TemplateError(source.file, "{{" + name + "}} is code of another language");
        return value.text;
    }
    switch (source.language) {
    case Language::Html:
        return htmlEscaped(value.text);
    case Language::Json:
        return jsonEscaped(value.text);
    case Language::Css:
        if (!isCssSafe(value.text))
            throw TemplateError(source.file, "{{" + name + "}} is text that CSS would misread");
        return value.text;
    }
    return {};
}

} // namespace vessmar::web
