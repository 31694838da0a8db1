// The fake clock of the browser tests' fake_clock.html, which runs this before the page's own
// scripts: Date.now and performance.now, which the program's C library and clocks read, run on a
// shift kept in shared memory, in the page and in each worker of the program (a worker is
// started from a small script that takes the shift's memory in its first message, then loads
// the worker's own script). A worker that runs a thread never comes back to its event loop, so
// the shift cannot be sent later. The test moves the clock on with
// Atomics.add(window.gloamClockShift, 0, ms).
'use strict';

(() => {
  const shift = new Int32Array(new SharedArrayBuffer(4));
  window.gloamClockShift = shift;
  const installClock = (view) => {
    const realNow = performance.now.bind(performance), realDate = Date.now.bind(Date);
    performance.now = () => realNow() + Atomics.load(view, 0);
    Date.now = () => realDate() + Atomics.load(view, 0);
  };
  installClock(shift);
  const RealWorker = window.Worker;
  window.Worker = function (url, options) {
    const script = `self.addEventListener('message', (event) => {
        if (!(event.data && event.data.gloamClock)) return;
        event.stopImmediatePropagation();
        const view = new Int32Array(event.data.gloamClock);
        (${installClock})(view);
      }); importScripts(${JSON.stringify(new URL(url, location.href).href)});`;
    const worker = new RealWorker(URL.createObjectURL(new Blob([script], { type: 'text/javascript' })), options);
    worker.postMessage({ gloamClock: shift.buffer });
    return worker;
  };
})();
