// Node has no local storage; the browser backends' tests get one that lives for the run.
if (typeof globalThis.localStorage === 'undefined') {
  const items = new Map();
  globalThis.localStorage = {
    get length() { return items.size; },
    key(i) { return i >= 0 && i < items.size ? Array.from(items.keys())[i] : null; },
    getItem(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem(k, v) { items.set(String(k), String(v)); },
    removeItem(k) { items.delete(String(k)); },
    clear() { items.clear(); },
  };
}
