#pragma once
// What form data knows of one published property: its name, kind, value names, streaming
// default and how to read and write it on an instance. Instances of the class builder
// (ClassRegistry.h) fill these in; the reader and the writer only use this table.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Stream.h"

class TComponent;

enum TPropKind {
  pkInteger,      // a number, or a name from Idents
  pkBoolean,      // True / False
  pkEnumeration,  // a value name of Enum
  pkSet,          // [names of Enum]; the value is a bit mask, member n is bit 1 << n
  pkColor,        // clXxx where the colour has a name, a number otherwise
  pkString,       // UTF-8 text
  pkObject,       // a nested persistent object, written through its own properties
  pkBinary,       // a graphic's class name and stream
  pkEvent,        // the name of a published handler of the root form
  pkComponent,    // the name of a component of the same form
};

// An enumeration type's value names, in ordinal order.
struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;
  // The ordinal of a value name (any letter case), or -1.
  int IndexOf(const std::string& name) const;
};

// Names written instead of chosen numbers of an integer property (font charsets).
struct TIdentMap {
  std::vector<std::pair<std::string, std::int64_t>> Entries;
  const std::string* NameOf(std::int64_t value) const;
  std::optional<std::int64_t> ValueOf(const std::string& name) const;
};

// A binary property's value: the graphic class and its stream bytes.
struct TBinaryData {
  std::string ClassName;
  std::string Bytes;
};

// A binary value as it is read: the reader's own bytes, lent for the setter's call only unless
// they last as long as the process (a compiled-in definition's).
struct TBinaryView {
  std::string_view ClassName;
  std::string_view Bytes;
  TByteLife Life = TByteLife::Lent;
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = pkInteger;
  const TEnumInfo* Enum = nullptr;
  const TIdentMap* Idents = nullptr;
  std::int64_t Min = INT32_MIN;
  std::int64_t Max = INT32_MAX;

  // The streaming default. Without one the property is always stored (ordinal and string
  // kinds); objects, binaries, events and references are stored when they hold something.
  std::optional<std::int64_t> OrdDefault;
  std::optional<std::string> StrDefault;
  // The value a new instance has, where it differs from the streaming default: a value equal
  // to the default is then written too, or reading it back would give the initial value.
  std::optional<std::int64_t> OrdInitial;
  // An extra condition for storing at all (Font only while ParentFont is off).
  std::function<bool(const TPersistent&)> StoredWhen;

  // Ordinal kinds: integer, boolean (0/1), enumeration, set bits, colour.
  std::function<std::int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, std::int64_t)> SetOrd;
  // String; events give their handler's name.
  std::function<std::string(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  std::function<TPersistent*(TPersistent&)> GetObject;
  std::function<std::optional<TBinaryData>(const TPersistent&)> GetBinary;
  std::function<void(TPersistent&, const TBinaryView&)> SetBinary;
  // Events: the value is the handler bound as the event's own type, in a std::any.
  const std::type_info* EventType = nullptr;
  std::function<void(TPersistent&, const std::any&)> SetEvent;
  std::function<TComponent*(const TPersistent&)> GetComponent;
  // Returns false when the component is of the wrong class.
  std::function<bool(TPersistent&, TComponent*)> SetComponent;
};

// A published method of a form class that event properties can be bound to by name.
struct THandlerInfo {
  std::string Name;
  const std::type_info* EventType = nullptr;
  // The event, bound to the form, as the event's own type in a std::any.
  std::function<std::any(TPersistent& root)> Bind;
};

// A published component field of a form class, filled when a component of that name is read.
struct TFieldInfo {
  std::string Name;
  std::string ClassName;
  // Returns false when the component is of the wrong class; null clears the field.
  std::function<bool(TPersistent& root, TComponent*)> Set;
};
