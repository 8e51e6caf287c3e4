// Placeholder parsing, path resolution and the per-frame label rebuild.
#include "src/Quenta/UI/Binding/Binding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"

#include <vector>

namespace Quenta {

namespace {

// Turns label texts containing placeholders into live text backed by bindings. BindingView scans
// its child labels once, splits each text into fixed and dynamic segments, resolves the paths
// through the field tables and subscribes a link to each binding found. A value change only queues
// the link with the guard; RunScheduled later rebuilds each queued label from current values.
// Views own their links, while subscriptions and the queue hold them weakly.
struct Placeholder {
    std::size_t At;
    std::size_t Length;
    std::string_view Inner;
};

// Each "{{…}}" of text in order: the shortest run up to the next "}}", on one line. One pass,
// so a label of any length costs time in proportion to its length.
std::vector<Placeholder> FindPlaceholders(std::string_view text) {
    std::vector<Placeholder> found;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find("{{", from);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find("}}", open + 2);
        // Without a closing pair from here on, no later opening can be closed either, so the
        // search ends.
        if (close == std::string_view::npos)
            break;
        const std::string_view inner = text.substr(open + 2, close - open - 2);
        if (const std::size_t line = inner.find_first_of("\r\n"); line != std::string_view::npos) {
            // Every opening before the line break meets the same break before its "}}".
            from = open + 2 + line + 1;
            continue;
        }
        // For "HP {{hp}}" this stores position 3, length 6 and inner text "hp"; the length covers
        // both brace pairs.
        found.push_back({open, close + 2 - open, inner});
        from = close + 2;
    }
    return found;
}

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

struct GuardState {
    Engine::Ref<BindingViewGuard> instance;
    // Weak entries let a link vanish with its view while an update is still queued.
    std::vector<std::weak_ptr<BindingLink>> order;
    // Addresses serve only as keys to drop duplicates and are not dereferenced.
    std::unordered_set<const BindingLink*> pending;
};
GuardState& Guard() {
    static GuardState state;
    return state;
}

} // namespace

void BindingView::EnsureInitialized() {
    if (initialized_)
        return;
    // Linking comes before Initialize, so bindings named by labels already exist when the view's
    // own set-up runs.
    for (Engine::Label* label : GetGameObject()->GetComponentsInChildren<Engine::Label>(true))
        CreateLink(label);
    Initialize();
    initialized_ = true;
}

// Walks the path one piece at a time: "player.hp" needs "player" to be an object field and "hp" a
// binding field of that child. Only successful results are cached, so a failing path is searched
// and warned about on each call.
BindingBase* BindingView::GetBinding(const std::string& path) {
    if (auto it = bindings_.find(path); it != bindings_.end())
        return it->second;
    void* owner = this;
    const BindingTable* table = &RuntimeBindingFields();
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::string piece =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const BindingTable::Field* field = table ? table->Find(piece) : nullptr;
        // Also catches a null child or a missing child table from the previous step, since both
        // are checked before use.
        if (!field || !owner) {
            Engine::Log::Warning("Could not find the binding '" + path + "'");
            return nullptr;
        }
        if (dot != std::string::npos) {
            if (field->FieldKind != BindingTable::Kind::Object) {
                Engine::Log::Warning("Could not find the binding '" + path + "'");
                return nullptr;
            }
            // Owner and table must advance together, because the next field is read from the child
            // using the child's own table.
            owner = field->Child(owner);
            table = field->ChildTable();
            start = dot + 1;
            continue;
        }
        if (field->FieldKind != BindingTable::Kind::Binding) {
            Engine::Log::Warning("the type of binding '" + path + "' must be Binding<T>");
            return nullptr;
        }
        // A binding not yet present is created on demand, so a label can refer to it before other
        // code has assigned it.
        BindingBase* binding = field->Get(owner);
        if (!binding)
            binding = field->Create(owner);
        bindings_[path] = binding;
        return binding;
    }
}

void BindingView::CreateLink(Engine::Label* label) {
    const std::string text = label->Text();
    const std::vector<Placeholder> placeholders = FindPlaceholders(text);
    if (placeholders.empty())
        return;
    auto link = std::make_shared<BindingLink>();
    link->Component = label;
    // Kept as a plain key so the label can still be removed from a binding's Components after it
    // has been destroyed.
    link->ComponentKey = label;
    link->Formatter = Formatter();
    std::size_t position = 0;
    for (const Placeholder& match : placeholders) {
        const std::size_t at = match.At;
        // Fixed text before each placeholder, possibly empty. "HP {{hp:0}}!" becomes "HP ", the
        // binding hp with format "0", and finally "!".
        link->Segments.push_back({text.substr(position, at - position), std::nullopt, nullptr, false});
        const std::string inner(Trim(match.Inner));
        // Only the first colon separates path and format, so "time:HH:mm" gives path "time" and
        // format "HH:mm".
        const std::size_t colon = inner.find(':');
        const std::string path = inner.substr(0, colon);
        std::optional<std::string> format;
        if (colon != std::string::npos)
            format = inner.substr(colon + 1);
        if (BindingBase* binding = GetBinding(path)) {
            link->Segments.push_back({std::nullopt, format, binding, true});
            // A shared pointer here would let the binding's subscription keep the link alive after
            // its view has dropped it.
            std::weak_ptr<BindingLink> weak = link;
            const Engine::SubscriptionId id = binding->OnValueChanged.Subscribe([weak](BindingBase* sender) {
                if (auto live = weak.lock())
                    live->ScheduleUpdateText(sender);
            });
            link->Subscriptions.emplace_back(binding, id);
            binding->Components.insert(label);
        } else {
            // An unresolved placeholder shows as empty text, and the rest of the label still
            // works.
            link->Segments.push_back({std::string(), std::nullopt, nullptr, false});
        }
        position = at + match.Length;
    }
    link->Segments.push_back({text.substr(position), std::nullopt, nullptr, false});
    links_.push_back(link);
    // Queues the first rendering; there is no sender because no value has changed.
    link->ScheduleUpdateText(nullptr);
}

void BindingLink::ScheduleUpdateText(BindingBase* sender) {
    if (Component.IsAlive()) {
        BindingViewGuard::ScheduleUpdate(shared_from_this());
        return;
    }
    // With the label gone, only a call from a binding has something to detach; the initial call
    // has no sender.
    if (!sender)
        return;
    sender->Components.erase(ComponentKey);
    // Removes one subscription per call. A binding used twice in a label has two entries, and each
    // one's notification removes one. The loop must stop after the erase, which invalidates the
    // iterator.
    for (auto it = Subscriptions.begin(); it != Subscriptions.end(); ++it)
        if (it->first == sender) {
            sender->OnValueChanged.Unsubscribe(it->second);
            Subscriptions.erase(it);
            break;
        }
}

void BindingLink::UpdateText() {
    Engine::Label* label = Component.Get();
    if (!label)
        return;
    std::string text;
    for (const TextSegment& segment : Segments) {
        if (!segment.IsDynamicText) {
            text += segment.Content.value_or("");
            continue;
        }
        // Values are read at rebuild time, so several changes before a run produce one text with
        // the latest values.
        text += FormatDisplayValue(segment.Binding->GetValue(), segment.Formatter.value_or(""), Formatter);
    }
    label->SetText(std::move(text));
}

void BindingViewGuard::EnsureCreated() {
    if (Guard().instance)
        return;
    Engine::GameObject* object = Engine::GameObject::Create("[Binding View Guard]");
    Guard().instance = object->AddComponent<BindingViewGuard>();
    object->SetActive(true);
    Engine::GameObject::DontDestroyOnLoad(object);
}

BindingViewGuard* BindingViewGuard::Instance() {
    return Guard().instance.Get();
}

void BindingViewGuard::ScheduleUpdate(const std::shared_ptr<BindingLink>& link) {
    EnsureCreated();
    // Only the first request since the last run adds an entry, so labels update in the order they
    // were first queued.
    if (Guard().pending.insert(link.get()).second)
        Guard().order.push_back(link);
}

std::size_t BindingViewGuard::Scheduled() {
    return Guard().pending.size();
}

void BindingViewGuard::RunScheduled() {
    GuardState& g = Guard();
    std::vector<std::weak_ptr<BindingLink>> run;
    // Both containers are emptied before any update runs. A link scheduled during an update
    // therefore joins the next run, and the list being walked does not change.
    run.swap(g.order);
    g.pending.clear();
    for (const auto& weak : run) {
        if (auto link = weak.lock()) {
            // Caught per link, so a value that fails to format does not stop the remaining labels
            // from updating.
            try {
                link->UpdateText();
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        }
    }
}

} // namespace Quenta
