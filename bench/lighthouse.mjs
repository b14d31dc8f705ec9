// Lighthouse's performance category on the page, served by web/hosting/serve.py with the
// headers a host sends, on its phone preset (a mid-range phone on slow 4G, the processor
// four times slower, simulated) and its desktop preset: the score and the metrics it is
// made of, the median of `runs` runs each (3 unless given), with each run's score.
//   node bench/lighthouse.mjs <site folder> [runs]
//   (bench/lighthouse.sh builds the site first)
import { resolve } from 'node:path';
import { serveAsRunSh } from '../web/tests/support/harness.mjs';
import { runLighthouse, shortOf } from '../web/tests/support/lighthouse.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const metrics = {
    'first-contentful-paint': 'FCP ms',
    'largest-contentful-paint': 'LCP ms',
    'total-blocking-time': 'TBT ms',
    'speed-index': 'SI ms',
    'cumulative-layout-shift': 'CLS',
    interactive: 'TTI ms',
    'max-potential-fid': 'max FID ms',
};

const served = await serveAsRunSh(site);
try {
    console.log(
        `| preset | score (runs) | ${Object.values(metrics).join(' | ')} | below full marks |`,
    );
    console.log(
        `|---|---|${Object.keys(metrics)
            .map(() => '---|')
            .join('')}---|`,
    );
    for (const preset of ['phone', 'desktop']) {
        const reports = [];
        for (let i = 0; i < runs; ++i)
            reports.push(await runLighthouse(served.url, { preset, categories: ['performance'] }));
        const scores = reports.map((lhr) => lhr.categories.performance.score);
        const figures = Object.keys(metrics).map((id) => {
            const value = median(reports.map((lhr) => lhr.audits[id].numericValue));
            return id === 'cumulative-layout-shift' ? value.toFixed(3) : Math.round(value);
        });
        const short = [
            ...new Set(
                reports.flatMap((lhr) =>
                    shortOf(lhr, 'performance').map((text) => text.split(':')[0]),
                ),
            ),
        ];
        console.log(
            `| ${preset} | ${median(scores).toFixed(2)} (${scores.join(', ')}) | ${figures.join(' | ')} | ${short.join(', ') || 'none'} |`,
        );
    }
} finally {
    await served.stop();
}
