// Filling the page's templates. A placeholder is a name in double braces, {{name}}; in
// CSS, where braces are the language's own, it stands in a comment of its own, /*{{name}}*/, so
// that the template parses as CSS. Plain text is escaped for the template's language;
// code (markup or style that the generator writes) goes only into a template of its own
// language. The templates' other comments are dropped, so that they explain themselves
// without adding a byte to the page. Every fault throws a TemplateError that names the
// file: a placeholder without a value, a value that no template takes, "{{" without a
// name and "}}", "{{" outside a comment in CSS, a comment without its end, and a CMake
// placeholder (@NAME@) that configure_file has not filled.
//
// Example: with values.text("caption", "Beräkna \"n över k\""), the HTML template
// "<title>{{caption}}</title>" gives "<title>Beräkna &quot;n över k&quot;</title>", the
// JSON template "{\"name\": \"{{caption}}\"}" gives {"name": "Beräkna \"n över k\""},
// and a CSS template takes it nowhere (CSS would misread the quotes).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vessmar::web {

// A template's fault, with the file it is in.
class TemplateError : public std::runtime_error {
public:
    TemplateError(std::string_view file, const std::string &what)
        : std::runtime_error(std::string(file) + ": " + what) {}
};

// The language of a template, which says how its comments look and how plain text is
// written into it.
enum class Language { Html, Css, Json };

struct Template {
    std::string file; // its name, for messages
    Language language;
    std::string text;
};

// The template in the file `path`, whose name ends in ".in" (the file it makes is named
// without it). Throws std::runtime_error when it cannot be read.
Template readTemplate(const std::string &path, Language language);

// The template's text without its comments (<!-- --> in HTML, /* */ in CSS; JSON has
// none). A line left with nothing but blanks by a comment is dropped whole, and a comment
// after text takes the blanks before it along. In CSS a comment that is one placeholder
// gives way to the placeholder, and "{{" anywhere else throws.
// Example: in CSS, "/* Size. */\na { width: /*{{w}}*/; }\n" gives "a { width: {{w}}; }\n".
std::string withoutComments(const Template &source);

// A CSS string, quotes and all: a font's name. Example: cssString("Arial") == "\"Arial\"".
std::string cssString(std::string_view text);

// The values of the templates filled with them: each a name with plain text (escaped for
// the template's language; into CSS only text that needs no escaping there, such as a size
// or a colour) or code in one language (written as it is).
class Values {
public:
    void text(std::string name, std::string value);
    void code(std::string name, Language language, std::string value);

    // The template with every placeholder filled and its comments dropped.
    std::string fill(const Template &source);

    // Throws on a value that no template filled so far has taken (what the table decides
    // would be missing from the page); `where` names the templates for the message.
    void checkAllUsed(std::string_view where) const;

private:
    struct Value {
        std::optional<Language> language; // of code; none for plain text
        std::string text;
        bool used;
    };

    static std::string written(const Template &source, const std::string &name, const Value &value);

    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace vessmar::web
