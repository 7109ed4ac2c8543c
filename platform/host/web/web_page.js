// The page side of the web host, bundled into the module before its own code (web_host.js
// forwards the C++ calls here). It lays the canvas out in the safe area, places the
// text-entry input over a focused field, keeps the store in local storage, plays the mixed
// sound through Web Audio, vibrates, opens links and asks for the wanted orientation.
var kivPage = (function () {
  'use strict';
  var AUDIO_RATE = 22050;  // the mixer's rate (platform/audio/mixer.h)
  var mod = null, stage = null, canvas = null, input = null, turn = null;
  var wantLandscape = false;
  var shown = false, hiding = false, composing = false, geometry = null;
  var audio = null, audioPaused = false;

  function byId(id) { return document.getElementById(id); }

  // ---- layout: the canvas fills the safe area; a portrait scene on a wide window and a
  // landscape scene on a tall one keep a playable shape, centred.
  function layout() {
    if (!stage || !canvas) return;
    var r = stage.getBoundingClientRect();
    var w = Math.max(1, r.width), h = Math.max(1, r.height);
    var cw = w, ch = h;
    if (!wantLandscape && w / h > 0.75) cw = Math.round(h * 0.75);
    if (wantLandscape && w / h < 4 / 3) ch = Math.round(w * 0.75);
    var s = canvas.style;
    s.width = cw + 'px';
    s.height = ch + 'px';
    s.left = Math.round((w - cw) / 2) + 'px';
    s.top = Math.round((h - ch) / 2) + 'px';
    if (turn) {
      var tall = h > w;
      var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      turn.hidden = !(wantLandscape ? tall : (phone && !tall && h < 520));
      turn.textContent = wantLandscape ? 'Hãy xoay ngang điện thoại để chơi.' : 'Hãy xoay dọc điện thoại để chơi.';
    }
    placeInput();
  }

  function setOrientation(landscape) {
    wantLandscape = landscape;
    var o = screen.orientation;
    if (o && o.lock) {
      // Allowed only full screen or installed; elsewhere the player is asked to turn.
      try { o.lock(landscape ? 'landscape' : 'portrait').catch(function () {}); } catch (e) { /* not supported */ }
    }
    layout();
  }

  // ---- the text-entry overlay
  function colour(rgb) { return '#' + ('00000' + rgb.toString(16)).slice(-6); }

  function placeInput() {
    if (!shown || !geometry) return;
    var cr = canvas.getBoundingClientRect();
    var k = canvas.width / Math.max(1, cr.width);  // canvas pixels per CSS pixel
    var g = geometry;
    var left = cr.left + g.x / k, top = cr.top + g.y / k, width = g.w / k, height = g.h / k;
    // Above the phone's keyboard when the field would be under it.
    var vv = window.visualViewport;
    if (vv) {
      var bottom = vv.offsetTop + vv.height;
      if (top + height > bottom - 8) top = Math.max(vv.offsetTop + 8, bottom - height - 8);
    }
    var s = input.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
    s.fontSize = (g.fontPx / k) + 'px';
    s.paddingLeft = s.paddingRight = (g.padPx / k) + 'px';
    s.borderRadius = (g.radiusPx / k) + 'px';
    s.borderWidth = Math.max(1, g.borderPx / k) + 'px';
    s.color = colour(g.text);
    s.backgroundColor = colour(g.background);
    s.borderColor = colour(g.border);
  }

  function showInput(g) {
    geometry = g;
    var numeric = g.mode === 1, signed = g.mode === 2;
    input.setAttribute('inputmode', numeric ? 'numeric' : signed ? 'tel' : 'text');
    if (numeric) input.setAttribute('pattern', '[0-9]*'); else input.removeAttribute('pattern');
    input.maxLength = g.maxLength > 0 ? g.maxLength : 524288;
    if (!shown) {
      shown = true;
      input.hidden = false;
      placeInput();
      input.focus({ preventScroll: true });
    } else {
      placeInput();
    }
  }

  function setInputValue(text) {
    if (composing || input.value === text) return;
    input.value = text;
    try { input.setSelectionRange(text.length, text.length); } catch (e) { /* type without a caret */ }
  }

  function hideInput() {
    geometry = null;
    if (!shown) return;
    shown = false;
    hiding = true;
    input.blur();
    input.hidden = true;
    hiding = false;
  }

  function sendValue() { mod.ccall('kiv_web_input_changed', null, ['string'], [input.value]); }

  function wireInput() {
    input.addEventListener('input', sendValue);
    input.addEventListener('compositionstart', function () { composing = true; });
    input.addEventListener('compositionend', function () { composing = false; sendValue(); });
    input.addEventListener('keydown', function (e) {
      if (e.isComposing) return;
      if (e.key === 'Enter') { e.preventDefault(); mod._kiv_web_input_key(0); }
      else if (e.key === 'Escape') { e.preventDefault(); mod._kiv_web_input_key(1); }
    });
    input.addEventListener('blur', function () {
      if (hiding || !shown) return;
      shown = false;
      input.hidden = true;
      mod._kiv_web_input_closed();
    });
  }

  // ---- sound: the mixer's mono samples, pulled by a script processor and resampled
  // (linearly) when the browser will not run a context at the mixer's rate.
  function startAudio() {
    if (audio) { if (!audioPaused && audio.ctx.state === 'suspended') audio.ctx.resume(); return; }
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    var ctx;
    try { ctx = new AC({ sampleRate: AUDIO_RATE }); } catch (e) { ctx = new AC(); }
    var ratio = AUDIO_RATE / ctx.sampleRate;
    var size = ctx.sampleRate > 30000 ? 2048 : 1024;
    var node = ctx.createScriptProcessor(size, 0, 1);
    var capacity = Math.ceil(size * ratio) + 4;
    var ptr = mod._malloc(capacity * 2);
    var a = 0, b = 0, frac = 0;
    node.onaudioprocess = function (ev) {
      var out = ev.outputBuffer.getChannelData(0);
      var n = out.length, i;
      audio.blocks++;
      if (ratio === 1) {
        mod._kiv_web_mix(ptr, n);
        var same = HEAP16.subarray(ptr >> 1, (ptr >> 1) + n);
        for (i = 0; i < n; ++i) out[i] = same[i] / 32768;
      } else {
        resample(out, n);
      }
      for (i = 0; i < n; ++i) audio.peak = Math.max(audio.peak, Math.abs(out[i]));
    };
    var resample = function (out, n) {
      var i;
      var m = Math.min(capacity, Math.floor(frac + n * ratio));
      if (m > 0) mod._kiv_web_mix(ptr, m);
      var src = HEAP16.subarray(ptr >> 1, (ptr >> 1) + m);
      var at = function (j) { return j === 0 ? a : j === 1 ? b : src[j - 2]; };
      for (i = 0; i < n; ++i) {
        var t = frac + i * ratio, k = Math.floor(t), f = t - k;
        out[i] = (at(k) * (1 - f) + at(k + 1) * f) / 32768;
      }
      var end = frac + n * ratio, kk = Math.floor(end);
      var na = at(kk), nb = at(kk + 1);
      a = na; b = nb; frac = end - kk;
    };
    node.connect(ctx.destination);
    audio = { ctx: ctx, node: node, blocks: 0, peak: 0 };
    if (audioPaused) ctx.suspend(); else if (ctx.state === 'suspended') ctx.resume();
  }

  // What the sound output is doing: its state, blocks mixed, the loudest sample heard.
  function audioState() {
    return audio ? { state: audio.ctx.state, rate: audio.ctx.sampleRate, blocks: audio.blocks, peak: audio.peak }
      : { state: 'none', rate: 0, blocks: 0, peak: 0 };
  }

  function pauseAudio(paused) {
    audioPaused = paused;
    if (!audio) return;
    if (paused) audio.ctx.suspend(); else audio.ctx.resume();
  }

  // Browsers start sound only from a gesture: the first touch, click or key starts it.
  function wireAudioStart() {
    var events = ['touchend', 'mouseup', 'keydown', 'click'];
    var once = function () {
      startAudio();
      if (audio) events.forEach(function (t) { window.removeEventListener(t, once, true); });
    };
    events.forEach(function (t) { window.addEventListener(t, once, true); });
  }

  // ---- storage, vibration, links
  function storageRead(key) {
    try { return window.localStorage ? window.localStorage.getItem(key) : null; } catch (e) { return null; }
  }

  function storageWrite(key, value) {
    try {
      if (!window.localStorage) return 2;
      window.localStorage.setItem(key, value);
      return 0;
    } catch (e) {
      var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
      return full ? 1 : 2;
    }
  }

  function vibrate(ms) {
    if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) { /* not allowed here */ } }
  }

  function openUrl(url) { window.open(url, '_blank', 'noopener'); }

  // ---- start and the page's own signals
  function start(m) {
    mod = m;
    m['kivAudio'] = audioState;
    stage = byId('stage');
    canvas = byId('screen');
    input = byId('entry');
    turn = byId('turn');
    wireInput();
    wireAudioStart();
    window.addEventListener('resize', layout);
    window.addEventListener('orientationchange', layout);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', placeInput);
      window.visualViewport.addEventListener('scroll', placeInput);
    }
    // No zooming, selecting or context menus while playing.
    document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.addEventListener('dblclick', function (e) { e.preventDefault(); }, { passive: false });
    layout();
  }

  function firstFrame() { window.dispatchEvent(new CustomEvent('kiv-ready')); }
  function fatal(reason) { window.dispatchEvent(new CustomEvent('kiv-fatal', { detail: reason })); }

  return {
    start: start, setOrientation: setOrientation, firstFrame: firstFrame, fatal: fatal,
    showInput: showInput, setInputValue: setInputValue, hideInput: hideInput,
    pauseAudio: pauseAudio, audioState: audioState, vibrate: vibrate, openUrl: openUrl,
    storageRead: storageRead, storageWrite: storageWrite,
  };
})();

// Files the page downloaded for the module (the fonts) go into its file system before main.
if (Module['kivFiles']) {
  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    Module['kivFiles'].forEach(function (f) {
      var dir = f.path.substring(0, f.path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(f.path, f.bytes);
    });
    Module['kivFiles'] = null;
  }]);
}
