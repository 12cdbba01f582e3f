/*
 * Holds the runtime description of streamable classes: enum and identifier tables, per-class
 * property, handler and field lists inherited along FParent, and a registry mapping C++ types and
 * names to those descriptions. Every name lookup goes through SameName. A class's full property
 * list is built on demand and cached, and the cached list is used only while its generation equals
 * the shared ListGeneration counter, so raising that counter invalidates every class's list at
 * once. ClassRegistry creates the registry on first use and registers the toolkit's classes
 * exactly once.
 */
#include "platform/streaming/ClassRegistry.h"

#include "platform/base/Exceptions.h"
#include "platform/streaming/NameCompare.h"

using pipsnip::detail::SameName;

namespace pipsnip::detail {
// Defined with the toolkit's registrations.
void RegisterToolkitClasses(TClassRegistry& registry);
}  // namespace pipsnip::detail

// The first matching name wins, and -1 means absent.
int TEnumInfo::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (SameName(Names[i], name)) return static_cast<int>(i);
  return -1;
}

// Values are compared exactly and the first entry wins. The pointer refers into Entries.
const std::string* TIdentMap::NameOf(std::int64_t value) const {
  for (const auto& [name, v] : Entries)
    if (v == value) return &name;
  return nullptr;
}

std::optional<std::int64_t> TIdentMap::ValueOf(const std::string& name) const {
  for (const auto& [n, v] : Entries)
    if (SameName(n, name)) return v;
  return std::nullopt;
}

// A class counts as inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent)
    if (c == other) return true;
  return false;
}

std::uint64_t& TClassInfo::ListGeneration() {
  // Shared by every class, because a function-local static exists only once.
  static std::uint64_t generation = 1;
  return generation;
}

// Returns a copy, so the caller's vector outlives any later rebuild.
std::vector<const TPropInfo*> TClassInfo::Properties() const { return PropertyList(); }

const std::vector<const TPropInfo*>& TClassInfo::PropertyList() const {
  if (FListGeneration == ListGeneration()) return FList;
  std::vector<const TPropInfo*> list;
  // With FOwnOrder the list starts empty, so only the class's own declarations appear, in their
  // own order.
  if (FParent != nullptr && !FOwnOrder) list = FParent->PropertyList();
  for (const TPropInfo& p : FProperties) {
    // A class that republishes a property (with another default) replaces it in place.
    bool replaced = false;
    // A replaced entry keeps the parent's position. Parent [Left, Top, Color] plus a republished
    // Color and a new Caption gives [Left, Top, Color, Caption].
    for (const TPropInfo*& q : list) {
      if (SameName(q->Name, p.Name)) {
        q = &p;
        replaced = true;
      }
    }
    if (!replaced) list.push_back(&p);
  }
  // Removal runs after merging, so an unpublished name disappears even when this class declares
  // it.
  for (const std::string& name : FUnpublished)
    std::erase_if(list, [&](const TPropInfo* p) { return SameName(p->Name, name); });
  FList = std::move(list);
  // The recursive call has already refreshed the parent's list, so one check covers the whole
  // chain.
  FListGeneration = ListGeneration();
  return FList;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
  for (const TPropInfo* p : PropertyList())
    if (SameName(p->Name, name)) return p;
  return nullptr;
}

// Looks only at ancestors' own declarations, ignoring FUnpublished and FOwnOrder, and returns the
// nearest one.
const TPropInfo* TClassInfo::FindInherited(const std::string& name) const {
  for (const TClassInfo* c = FParent; c != nullptr; c = c->FParent)
    for (const TPropInfo& p : c->FProperties)
      if (SameName(p.Name, name)) return &p;
  return nullptr;
}

// The search runs from the nearest class outwards, so a subclass's entry shadows an ancestor's.
const THandlerInfo* TClassInfo::FindHandler(const std::string& name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent)
    for (const THandlerInfo& h : c->FHandlers)
      if (SameName(h.Name, name)) return &h;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const std::string& name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent)
    for (const TFieldInfo& f : c->FFields)
      if (SameName(f.Name, name)) return &f;
  return nullptr;
}

TComponent* TClassInfo::ParentOf(TComponent& component) const {
  // The first class with a getter decides, even when that getter returns null.
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent)
    if (c->FGetParent) return c->FGetParent(component);
  return nullptr;
}

void TClassInfo::SetParentOf(TComponent& component, TComponent& parent) const {
  // Does nothing when no class in the chain has a setter.
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent) {
    if (c->FSetParent) {
      c->FSetParent(component, parent);
      return;
    }
  }
}

TClassRegistry::TClassRegistry() = default;

// Registering the same type again under the same name returns null with added false, not an
// exception. A base class must be registered before its subclasses.
TClassInfo* TClassRegistry::Add(const std::string& name, std::type_index type, const std::type_info* base,
                                std::function<bool(const TPersistent&)> isInstance, bool* added) {
  *added = false;
  if (auto it = FByType.find(type); it != FByType.end()) {
    if (!SameName(it->second->Name(), name))
      throw EInvalidOperation("class " + name + " is registered already as " + it->second->Name());
    return nullptr;
  }
  if (Find(name) != nullptr) throw EInvalidOperation("another class is registered already as " + name);
  const TClassInfo* parent = nullptr;
  if (base != nullptr) {
    auto it = FByType.find(std::type_index(*base));
    if (it == FByType.end()) throw EInvalidOperation("the base class of " + name + " is not registered");
    parent = it->second;
  }
  TEntry& e = FEntries.emplace_back();
  // Each TClassInfo lives behind a unique_ptr, so the FByType pointers and the children's FParent
  // stay valid as FEntries grows.
  e.Info = std::make_unique<TClassInfo>(name, parent);
  e.IsInstance = std::move(isInstance);
  FByType.emplace(type, e.Info.get());
  *added = true;
  return e.Info.get();
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const {
  for (const TEntry& e : FEntries)
    if (SameName(e.Info->Name(), name)) return e.Info.get();
  return nullptr;
}

const TClassInfo* TClassRegistry::ClassOf(const TPersistent& object) const {
  // The exact dynamic type is tried first.
  if (auto it = FByType.find(std::type_index(typeid(object))); it != FByType.end()) return it->second;
  // An unregistered class is streamed as its nearest registered ancestor.
  const TClassInfo* best = nullptr;
  for (const TEntry& e : FEntries)
    if (e.IsInstance(object) && (best == nullptr || e.Info->InheritsFrom(best))) best = e.Info.get();
  return best;
}

TClassRegistry& ClassRegistry() {
  static TClassRegistry registry;
  // The comma expression makes the toolkit registration part of this static's one-time
  // initialisation, which runs after the registry exists.
  static const bool toolkitRegistered = (pipsnip::detail::RegisterToolkitClasses(registry), true);
  (void)toolkitRegistered;
  return registry;
}
