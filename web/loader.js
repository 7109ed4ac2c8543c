// Starts the game: checks that this browser can run it, downloads the wasm and the fonts
// with a progress bar, hands them to the module, registers the offline worker and offers a
// reload when a new build is ready. The module itself is kiv.js (built from C++).
(function () {
  'use strict';
  var build = window.kivBuild || { version: 'dev', sizes: {} };
  var v = '?v=' + build.version;
  var $ = function (id) { return document.getElementById(id); };

  var MESSAGES = {
    wasm: 'Trình duyệt này không chạy được WebAssembly nên không mở được trò chơi. ' +
          'Hãy cập nhật trình duyệt hoặc mở bằng Chrome, Firefox hay Safari bản mới.',
    webgl: 'Trình duyệt này không vẽ được WebGL nên không mở được trò chơi. ' +
           'Hãy bật tăng tốc phần cứng, cập nhật trình duyệt hoặc thử trình duyệt khác.',
    network: 'Không tải được trò chơi. Hãy kiểm tra kết nối mạng rồi thử lại.',
    crash: 'Trò chơi gặp lỗi và phải dừng lại. Hãy tải lại trang.',
  };

  function problem(kind) {
    $('loading').hidden = true;
    $('problem-text').textContent = MESSAGES[kind] || MESSAGES.crash;
    var retry = $('retry');
    retry.hidden = kind === 'wasm' || kind === 'webgl';
    retry.onclick = function () { location.reload(); };
    $('problem').hidden = false;
    window.kivProblem = kind;
  }

  function canRunWasm() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }

  function canDrawWebgl() {
    try {
      var c = document.createElement('canvas');
      var gl = c.getContext('webgl') || c.getContext('experimental-webgl');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- downloads with progress
  var loaded = {}, total = 0;
  function progress() {
    var done = 0;
    for (var k in loaded) done += loaded[k];
    var part = total > 0 ? Math.min(1, done / total) : 0;
    $('progress').style.width = (part * 100).toFixed(1) + '%';
  }

  function download(name) {
    return fetch(name + v).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { loaded[name] = b.byteLength; progress(); return new Uint8Array(b); });
      }
      var reader = response.body.getReader(), chunks = [], size = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(size), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all;
          }
          chunks.push(r.value);
          size += r.value.length;
          loaded[name] = size;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  function loadScript(name) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = name + v;
      s.onload = resolve;
      s.onerror = function () { reject(new Error(name)); };
      document.head.appendChild(s);
    });
  }

  function addPageFont(bytes, weight) {
    if (!window.FontFace || !document.fonts) return;
    try {
      var face = new FontFace('DejaVu Sans', bytes, { weight: weight });
      face.load().then(function () { document.fonts.add(face); }, function () {});
    } catch (e) { /* the page keeps its own font */ }
  }

  function sceneArguments() {
    var scene = new URLSearchParams(location.search).get('scene');
    return scene ? ['--scene', scene] : [];
  }

  function start(wasm, regular, bold) {
    addPageFont(regular, '400');
    addPageFont(bold, '700');
    var module = {
      arguments: sceneArguments(),
      kivFiles: [
        { path: '/fonts/DejaVuSans.ttf', bytes: regular },
        { path: '/fonts/DejaVuSans-Bold.ttf', bytes: bold },
      ],
      print: function (t) { console.log(t); },
      printErr: function (t) {
        if (t.indexOf('[error] ') === 0) console.error(t); else console.log(t);
      },
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { done(r.instance, r.module); },
          function (e) { console.error('kiv: the wasm could not start: ' + e); problem('crash'); });
        return {};
      },
      onAbort: function () { problem('crash'); },
    };
    window.KivModule(module).then(function (m) {
      window.kiv = {
        module: m,
        version: build.version,
        query: function (line) { return m.ccall('kiv_web_query', 'string', ['string'], [line]); },
      };
    });
  }

  window.addEventListener('kiv-ready', function () {
    var l = $('loading');
    l.style.opacity = '0';
    setTimeout(function () { l.hidden = true; }, 260);
    window.kivReady = true;
  });
  window.addEventListener('kiv-fatal', function (e) { problem(e.detail === 'webgl' ? 'webgl' : 'crash'); });

  // ---- offline play and updates
  var reloadWanted = false;
  function offerReload(worker) {
    $('update').hidden = false;
    window.kivUpdateReady = true;
    $('reload').onclick = function () {
      reloadWanted = true;
      worker.postMessage('skip-waiting');
    };
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    var local = location.hostname === 'localhost' || location.hostname === '127.0.0.1';
    if (location.protocol !== 'https:' && !local) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (reloadWanted) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      if (reg.waiting && navigator.serviceWorker.controller) offerReload(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var w = reg.installing;
        if (!w) return;
        w.addEventListener('statechange', function () {
          if (w.state === 'installed' && navigator.serviceWorker.controller) offerReload(w);
        });
      });
      document.addEventListener('visibilitychange', function () {
        if (!document.hidden) reg.update().catch(function () {});
      });
    }, function (e) { console.log('kiv: no offline play here (' + e + ')'); });
  }

  if (!canRunWasm()) return problem('wasm');
  if (!canDrawWebgl()) return problem('webgl');
  registerWorker();
  var names = ['kiv.wasm', 'fonts/DejaVuSans.ttf', 'fonts/DejaVuSans-Bold.ttf', 'kiv.js'];
  names.forEach(function (n) { total += build.sizes[n] || 0; });
  Promise.all([download(names[0]), download(names[1]), download(names[2]), loadScript('kiv.js')
    .then(function () { loaded['kiv.js'] = build.sizes['kiv.js'] || 0; progress(); })])
    .then(function (r) { start(r[0], r[1], r[2]); }, function (e) {
      console.log('kiv: download failed: ' + e);
      problem('network');
    });
})();
