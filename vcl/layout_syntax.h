#pragma once
// The syntax of a stored layout, without any meaning yet: objects with a
// name, a class, properties and nested objects; each with its line.
//
//   layout   := object
//   object   := Name ':' Class '{' item* '}'
//   item     := Name ':' value | object      (an object: Name ':' Class '{')
//   value    := integer | string | identifier | '[' [identifier {',' identifier}] ']'
//             | '{' {Name ':' value} '}'
//   integer  := ['-'] digits | '0x' hexdigits
//   string   := '"' {char | '\"' | '\\' | '\n' | '\t' | '\r' | '\xHH'} '"'
//   comments := '//' to the end of the line | '/*' ... '*/'
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/layout.h"

namespace vcl::layout {

struct Property;

struct Value {
  enum class Kind { Integer, String, Identifier, Set, Group };
  Kind kind = Kind::Integer;
  int line = 0;
  std::int64_t integer = 0;
  std::string text;                  // string or identifier
  std::vector<std::string> members;  // set
  std::vector<Property> group;       // group
};

struct Property {
  std::string name;
  int line = 0;
  Value value;
};

struct Object {
  std::string name;
  std::string className;
  int line = 0;
  int endLine = 0;  // the line of the closing '}'
  std::vector<Property> properties;
  std::vector<Object> children;
};

// Raises ELayoutError "<source>:<line>: <what>" for any syntax error.
Object Parse(const LayoutSource& source);

}  // namespace vcl::layout
