#pragma once
// The class registry: class names to class information (factory, published properties,
// handlers and component fields, and how a component finds its parent). Each class lists
// only its own published properties, in declaration order; its full list is its base
// class's list followed by its own. A class may also declare properties that it does not
// publish (Unpublish) for descendants to publish by name (Republish), and may publish its
// whole list in an order of its own (OwnOrder: inherited properties only where republished).
//
//   ClassRegistry().Register<TImage, TGraphicControl>("TImage")
//       .Boolean("Stretch", [](const TImage& o) { return o.Stretch(); },
//                [](TImage& o, bool v) { o.SetStretch(v); }, false)
//       .Object("Picture", [](TImage& o) { return o.Picture(); });
//
// The toolkit's own classes are registered the first time the registry is used; the
// program registers its controls and forms before it reads their definitions.
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Exceptions.h"
#include "platform/streaming/PropertyInfo.h"
#include "platform/ui/Component.h"

// For property registrations: no streaming default, the value is written every time.
inline constexpr std::nullopt_t AlwaysStored = std::nullopt;

class TClassInfo {
 public:
  TClassInfo(std::string name, const TClassInfo* parent) : FName(std::move(name)), FParent(parent) {}

  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo* other) const;

  // Every published property, the base classes' first, each in declaration order.
  std::vector<const TPropInfo*> Properties() const;
  // By name in any letter case, searching base classes too; null when there is none.
  const TPropInfo* FindProperty(const std::string& name) const;
  const THandlerInfo* FindHandler(const std::string& name) const;
  const TFieldInfo* FindField(const std::string& name) const;

  // Only components of concrete classes can be created from form data.
  bool CanCreate() const { return static_cast<bool>(FCreate); }
  TComponent* Create(TComponent* owner) const { return FCreate(owner); }

  // The component that a component is listed under in form data (a control's parent), and
  // how a component read under another gets it as its parent. Without them a component is
  // listed under the root and reading ignores where it stands.
  TComponent* ParentOf(TComponent& component) const;
  void SetParentOf(TComponent& component, TComponent& parent) const;

 private:
  friend class TClassRegistry;
  template <class T>
  friend class TClassBuilder;

  std::string FName;
  const TClassInfo* FParent;
  std::function<TComponent*(TComponent* owner)> FCreate;
  std::function<TComponent*(TComponent&)> FGetParent;
  std::function<void(TComponent&, TComponent&)> FSetParent;
  // A declaration of name in a base class, published there or not; null when there is none.
  const TPropInfo* FindInherited(const std::string& name) const;
  // The full list, made once and kept until any class's list changes (a base's changes ours,
  // and adding a property may move the others): reading a form looks up every property.
  const std::vector<const TPropInfo*>& PropertyList() const;
  static std::uint64_t& ListGeneration();
  static void ListsChanged() { ++ListGeneration(); }
  mutable std::vector<const TPropInfo*> FList;
  mutable std::uint64_t FListGeneration = 0;

  std::vector<TPropInfo> FProperties;
  std::vector<std::string> FUnpublished;
  bool FOwnOrder = false;
  std::vector<THandlerInfo> FHandlers;
  std::vector<TFieldInfo> FFields;
};

template <class T>
class TClassBuilder;

class TClassRegistry {
 public:
  TClassRegistry();
  TClassRegistry(const TClassRegistry&) = delete;
  TClassRegistry& operator=(const TClassRegistry&) = delete;

  // Registers T under name, below its base class (which must be registered already, unless
  // Base is void). Registering a name again returns a builder on the existing entry, so that
  // registration functions may run more than once.
  template <class T, class Base = void>
  TClassBuilder<T> Register(const std::string& name);

  // By name in any letter case; null when unknown.
  const TClassInfo* Find(const std::string& name) const;
  // The most derived registered class of an object; null when none fits.
  const TClassInfo* ClassOf(const TPersistent& object) const;

 private:
  TClassInfo* Add(const std::string& name, std::type_index type, const std::type_info* base,
                  std::function<bool(const TPersistent&)> isInstance, bool* added);

  struct TEntry {
    std::unique_ptr<TClassInfo> Info;
    std::function<bool(const TPersistent&)> IsInstance;
  };
  std::vector<TEntry> FEntries;
  std::map<std::type_index, TClassInfo*> FByType;
};

// The one registry, holding the toolkit's classes from its first use on.
TClassRegistry& ClassRegistry();

namespace pipsnip::detail {
template <class V>
std::int64_t ToOrdinal(V v) {
  if constexpr (requires { v.Bits(); }) {
    return static_cast<std::int64_t>(v.Bits());
  } else {
    return static_cast<std::int64_t>(v);
  }
}
template <class V>
V FromOrdinal(std::int64_t v) {
  if constexpr (requires { V::FromBits(0); }) {
    return V::FromBits(static_cast<std::uint64_t>(v));
  } else {
    return static_cast<V>(v);
  }
}
template <class F, class T>
using Got = std::decay_t<std::invoke_result_t<F, const T&>>;
}  // namespace pipsnip::detail

// Adds published properties, handlers and fields to one class, in declaration order.
// Getters take the concrete class by const reference, setters by reference.
template <class T>
class TClassBuilder {
 public:
  // A null info means the class was registered before: additions go to a scratch entry.
  explicit TClassBuilder(TClassInfo* info)
      : FScratch(info ? nullptr : std::make_shared<TClassInfo>("", nullptr)), FInfo(info ? info : FScratch.get()) {}

  TClassBuilder& Integer(std::string name, auto get, auto set, std::optional<std::int64_t> def) {
    Ordinal(std::move(name), pkInteger, get, set, def);
    return *this;
  }
  // The smallest and largest value the last integer property accepts.
  TClassBuilder& Range(std::int64_t min, std::int64_t max) {
    Last().Min = min;
    Last().Max = max;
    return *this;
  }
  // Names for numbers of the last integer property; the map must outlive the registry.
  TClassBuilder& Idents(const TIdentMap& idents) {
    Last().Idents = &idents;
    return *this;
  }
  TClassBuilder& Boolean(std::string name, auto get, auto set, std::optional<bool> def) {
    Ordinal(std::move(name), pkBoolean, get, set,
            def ? std::optional<std::int64_t>(*def ? 1 : 0) : std::nullopt);
    Last().Min = 0;
    Last().Max = 1;
    return *this;
  }
  // Enumerations and sets take the enumeration's names; the getter may return the enum or
  // a TSet of it, the default is given the same way.
  TClassBuilder& Enumeration(std::string name, const TEnumInfo& info, auto get, auto set, auto def) {
    Ordinal(std::move(name), pkEnumeration, get, set, Convert(def));
    Last().Enum = &info;
    Last().Min = 0;
    Last().Max = static_cast<std::int64_t>(info.Names.size()) - 1;
    return *this;
  }
  TClassBuilder& Set(std::string name, const TEnumInfo& info, auto get, auto set, auto def) {
    Ordinal(std::move(name), pkSet, get, set, Convert(def));
    Last().Enum = &info;
    Last().Min = 0;
    Last().Max = static_cast<std::int64_t>((std::uint64_t{1} << info.Names.size()) - 1);
    return *this;
  }
  TClassBuilder& Color(std::string name, auto get, auto set, std::optional<std::uint32_t> def) {
    Ordinal(std::move(name), pkColor, get, set, def ? std::optional<std::int64_t>(*def) : std::nullopt);
    Last().Min = 0;
    Last().Max = UINT32_MAX;
    return *this;
  }
  TClassBuilder& String(std::string name, auto get, auto set, std::optional<std::string> def) {
    TPropInfo& p = Add(std::move(name), pkString);
    p.StrDefault = std::move(def);
    p.GetStr = [get](const TPersistent& o) { return std::string(get(Self(o))); };
    p.SetStr = [set](TPersistent& o, const std::string& v) { set(Self(o), v); };
    return *this;
  }
  // A nested persistent object the instance owns; the getter gives it (never null).
  TClassBuilder& Object(std::string name, auto get) {
    TPropInfo& p = Add(std::move(name), pkObject);
    p.GetObject = [get](TPersistent& o) -> TPersistent* { return get(static_cast<T&>(o)); };
    return *this;
  }
  // The getter gives nullopt when there is nothing to store.
  TClassBuilder& Binary(std::string name, auto get, auto set) {
    TPropInfo& p = Add(std::move(name), pkBinary);
    p.GetBinary = [get](const TPersistent& o) -> std::optional<TBinaryData> { return get(Self(o)); };
    p.SetBinary = [set](TPersistent& o, const TBinaryView& v) { set(Self(o), v); };
    return *this;
  }
  // An event property of type E (a TEvent<...>), bound by handler name.
  template <class E>
  TClassBuilder& Event(std::string name, auto get, auto set) {
    TPropInfo& p = Add(std::move(name), pkEvent);
    p.EventType = &typeid(E);
    p.GetStr = [get](const TPersistent& o) { return std::string(get(Self(o)).HandlerName()); };
    p.SetEvent = [set](TPersistent& o, const std::any& e) { set(Self(o), std::any_cast<const E&>(e)); };
    return *this;
  }
  // An event held in a public field of T or of a base class: .EventField("OnClick", &TControl::OnClick).
  template <class B, class E>
  TClassBuilder& EventField(std::string name, E B::*field) {
    return Event<E>(
        std::move(name), [field](const T& o) -> const E& { return o.*field; }, [field](T& o, const E& e) { o.*field = e; });
  }
  // A reference to another component of the form, of class C.
  template <class C>
  TClassBuilder& Component(std::string name, auto get, auto set) {
    TPropInfo& p = Add(std::move(name), pkComponent);
    p.GetComponent = [get](const TPersistent& o) -> TComponent* { return get(Self(o)); };
    p.SetComponent = [set](TPersistent& o, TComponent* c) {
      C* typed = dynamic_cast<C*>(c);
      if (c != nullptr && typed == nullptr) return false;
      set(static_cast<T&>(o), typed);
      return true;
    };
    return *this;
  }
  // Publishes a property that a base class declares, at this place in the list, with the
  // base's reading, writing and default (Default changes the default afterwards).
  TClassBuilder& Republish(const std::string& name) {
    if (FScratch) return *this;
    const TPropInfo* base = FInfo->FindInherited(name);
    if (base == nullptr) throw EInvalidOperation("no base class of " + FInfo->Name() + " declares " + name);
    FInfo->FProperties.push_back(*base);
    TClassInfo::ListsChanged();
    return *this;
  }
  TClassBuilder& Republish(std::initializer_list<const char*> names) {
    for (const char* name : names) Republish(std::string(name));
    return *this;
  }
  // The streaming default of the last property (an ordinal kind), or none.
  TClassBuilder& Default(std::optional<std::int64_t> value) {
    Last().OrdDefault = value;
    return *this;
  }
  // Keeps properties this class or its bases declare out of its published list.
  TClassBuilder& Unpublish(std::initializer_list<const char*> names) {
    for (const char* name : names) FInfo->FUnpublished.emplace_back(name);
    TClassInfo::ListsChanged();
    return *this;
  }
  // The class's published list is only what it declares and republishes, in that order.
  TClassBuilder& OwnOrder() {
    FInfo->FOwnOrder = true;
    TClassInfo::ListsChanged();
    return *this;
  }
  // The value a new instance has for the last property, where it is not the streaming default.
  TClassBuilder& Initial(auto value) {
    Last().OrdInitial = pipsnip::detail::ToOrdinal(value);
    return *this;
  }
  // Stores the last property only while the condition holds for the instance.
  TClassBuilder& StoredWhen(std::function<bool(const T&)> condition) {
    Last().StoredWhen = [condition](const TPersistent& o) { return condition(Self(o)); };
    return *this;
  }

  // A published method that event properties can name: .Handler("FormCreate", &TMainForm1::FormCreate).
  template <class... Args>
  TClassBuilder& Handler(std::string name, void (T::*method)(Args...)) {
    using E = TEvent<Args...>;
    THandlerInfo h;
    h.Name = name;
    h.EventType = &typeid(E);
    h.Bind = [method, name](TPersistent& root) { return std::any(E::Bind(&static_cast<T&>(root), method, name)); };
    FInfo->FHandlers.push_back(std::move(h));
    return *this;
  }
  // A published component field, filled when the component of that name is read.
  template <class C>
  TClassBuilder& Field(std::string name, C* T::*field) {
    TFieldInfo f;
    f.Name = std::move(name);
    f.Set = [field](TPersistent& root, TComponent* c) {
      C* typed = dynamic_cast<C*>(c);
      if (c != nullptr && typed == nullptr) return false;
      static_cast<T&>(root).*field = typed;
      return true;
    };
    FInfo->FFields.push_back(std::move(f));
    return *this;
  }
  // How instances find and take their parent component (controls: Parent).
  TClassBuilder& Parent(auto get, auto set) {
    FInfo->FGetParent = [get](TComponent& c) -> TComponent* { return get(static_cast<T&>(c)); };
    FInfo->FSetParent = [set](TComponent& c, TComponent& parent) { set(static_cast<T&>(c), parent); };
    return *this;
  }

 private:
  static const T& Self(const TPersistent& o) { return static_cast<const T&>(o); }
  static T& Self(TPersistent& o) { return static_cast<T&>(o); }

  template <class D>
  static std::optional<std::int64_t> Convert(const D& def) {
    if constexpr (std::is_same_v<D, std::nullopt_t>) {
      return std::nullopt;
    } else {
      return pipsnip::detail::ToOrdinal(def);
    }
  }

  TPropInfo& Add(std::string name, TPropKind kind) {
    TPropInfo& p = FInfo->FProperties.emplace_back();
    TClassInfo::ListsChanged();
    p.Name = std::move(name);
    p.Kind = kind;
    return p;
  }
  TPropInfo& Last() { return FInfo->FProperties.back(); }

  void Ordinal(std::string name, TPropKind kind, auto get, auto set, std::optional<std::int64_t> def) {
    using V = pipsnip::detail::Got<decltype(get), T>;
    TPropInfo& p = Add(std::move(name), kind);
    p.OrdDefault = def;
    p.GetOrd = [get](const TPersistent& o) { return pipsnip::detail::ToOrdinal(get(Self(o))); };
    p.SetOrd = [set](TPersistent& o, std::int64_t v) { set(Self(o), pipsnip::detail::FromOrdinal<V>(v)); };
  }

  std::shared_ptr<TClassInfo> FScratch;
  TClassInfo* FInfo;
};

template <class T, class Base>
TClassBuilder<T> TClassRegistry::Register(const std::string& name) {
  static_assert(std::is_base_of_v<TPersistent, T>);
  bool added = false;
  const std::type_info* base = nullptr;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>);
    base = &typeid(Base);
  }
  TClassInfo* info = Add(
      name, std::type_index(typeid(T)), base,
      [](const TPersistent& o) { return dynamic_cast<const T*>(&o) != nullptr; }, &added);
  if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                std::is_constructible_v<T, TComponent*>) {
    if (added) info->FCreate = [](TComponent* owner) -> TComponent* { return new T(owner); };
  }
  // A second registration of the same class adds nothing twice.
  return TClassBuilder<T>(added ? info : nullptr);
}
