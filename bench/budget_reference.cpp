// The fixed reference translation unit of bench/budget.sh: what compiling the
// core costs is given as a multiple of compiling this file with the same
// compiler and options, which keeps the budget independent of the machine and
// of the compiler's version. It is written like the core (no standard
// headers; classes, small templates instantiated many times, switches,
// string literals, virtual calls) and must never change: a change would move
// every budget's baseline.

using Size = decltype(sizeof 0);

template <typename T>
struct Span {
    const T* data = nullptr;
    Size size = 0;
    const T& operator[](Size i) const { return data[i]; }
    const T* begin() const { return data; }
    const T* end() const { return data + size; }
};

template <typename T, Size N>
struct Buffer {
    T items[N] = {};
    Size used = 0;
    bool push(const T& item) {
        if (used == N) {
            return false;
        }
        items[used++] = item;
        return true;
    }
    Span<T> view() const { return Span<T>{items, used}; }
    template <typename F>
    Size count_if(F f) const {
        Size n = 0;
        for (Size i = 0; i < used; ++i) {
            n += f(items[i]) ? 1 : 0;
        }
        return n;
    }
};

struct Text {
    const char* chars = "";
    Size length = 0;
    bool operator==(const Text& other) const {
        if (length != other.length) {
            return false;
        }
        for (Size i = 0; i < length; ++i) {
            if (chars[i] != other.chars[i]) {
                return false;
            }
        }
        return true;
    }
};

template <Size N>
constexpr Text text(const char (&chars)[N]) {
    return Text{chars, N - 1};
}

struct Node {
    virtual ~Node() = default;
    virtual int kind() const = 0;
    virtual Text name() const = 0;
    virtual int weigh(int depth) const = 0;
};

template <int Kind>
struct Leaf final : Node {
    int value = Kind;
    int kind() const override { return Kind; }
    Text name() const override { return text("leaf"); }
    int weigh(int depth) const override {
        switch ((value + depth) % 5) {
            case 0: return value;
            case 1: return value * 2 + depth;
            case 2: return depth - value;
            case 3: return value ^ depth;
            default: return 1;
        }
    }
};

template <int Kind>
struct Pair final : Node {
    Leaf<Kind> left;
    Leaf<Kind + 1> right;
    int kind() const override { return Kind * 100; }
    Text name() const override { return text("pair"); }
    int weigh(int depth) const override { return left.weigh(depth + 1) + right.weigh(depth + 2); }
};

template <int Kind>
int walk(const Buffer<const Node*, 16>& nodes, int depth) {
    Pair<Kind> local;
    int total = local.weigh(depth);
    for (const Node* node : nodes.view()) {
        total += node->weigh(depth) + (node->name() == text("pair") ? Kind : -Kind);
    }
    return total + static_cast<int>(nodes.count_if([](const Node* n) { return n->kind() > Kind; }));
}

// clang-format off
#define REFERENCE_KINDS(X) \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
    X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32)
// clang-format on

#define REFERENCE_WALK(K) total += walk<K>(nodes, depth + K);

__attribute__((visibility("default"))) int reference_entry(int depth) {
    Buffer<const Node*, 16> nodes;
    Leaf<0> first;
    Pair<0> second;
    nodes.push(&first);
    nodes.push(&second);
    int total = 0;
    REFERENCE_KINDS(REFERENCE_WALK)
    return total;
}
